// SPDX-License-Identifier: MIT
// Saving "lines.txt" on Windows: a table of what a folder may hold before the save,
// against what the save does — the file byte for byte, what becomes of the earlier file
// and its other names, or the exact message — and that nothing else is left behind.

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>
#include <windows.h>

#include "logfile/file_errors.h"
#include "logfile/log_file.h"
#include "scoring/errors.h"
#include "file_bytes.h"

namespace {

namespace fs = std::filesystem;

const std::string kByteOrderMark = "\xEF\xBB\xBF";
const std::u16string kNewLog = u"1000|50 متر پروانه(18 تا 25 سال)|علی\r\n";
const std::string kNewFile =
    kByteOrderMark +
    "1000|50 \xD9\x85\xD8\xAA\xD8\xB1 "
    "\xD9\xBE\xD8\xB1\xD9\x88\xD8\xA7\xD9\x86\xD9\x87(18 \xD8\xAA\xD8\xA7 25 "
    "\xD8\xB3\xD8\xA7\xD9\x84)|\xD8\xB9\xD9\x84\xDB\x8C\r\n";

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Longer and shorter than the new file, so that a rewrite in place must both grow the
// file and cut it.
const std::string kLongerEarlierFile = kByteOrderMark + Repeat("850|e|p\r\n", 10);
const std::string kShorterEarlierFile = kByteOrderMark + "850||\r\n";

using logtest::ReadFileBytes;
using logtest::WriteFileBytes;

DWORD Attributes(const fs::path& path) { return ::GetFileAttributesW(path.c_str()); }

void AddAttributes(const fs::path& path, DWORD attributes) {
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), Attributes(path) | attributes));
}

// The system's own words for an error, as the message must carry them.
std::u16string SystemWords(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::u16string words(buffer, buffer + length);
    ::LocalFree(buffer);
    return words;
}

std::string Printable(const std::u16string& text) { return fs::path(text).string(); }

// Sets an environment variable for a test's time.
class ScopedVariable {
public:
    ScopedVariable(const wchar_t* name, const fs::path& value) : name_(name) {
        constexpr DWORD kSpace = 32768;  // characters: the longest variable and its end
        std::array<wchar_t, kSpace> buffer{};
        const DWORD length = ::GetEnvironmentVariableW(name, buffer.data(), kSpace);
        if (length > 0 && length < kSpace) previous_ = std::wstring(buffer.data(), length);
        ::SetEnvironmentVariableW(name, value.c_str());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() {
        ::SetEnvironmentVariableW(name_, previous_ ? previous_->c_str() : nullptr);
    }

private:
    const wchar_t* name_;
    std::optional<std::wstring> previous_;
};

// A fresh working folder for each test, with a Persian name where a case asks for one, and
// folders of its own for the places a backup goes where the working folder cannot hold it.
class InTemporaryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        base_ = fs::temp_directory_path() / ("log_tests." + std::to_string(random()));
        fs::create_directory(base_);
        fs::create_directory(base_ / "local");
        fs::create_directory(base_ / "temp");
        fs::create_directory(base_ / "w");
        localData_.emplace(L"LOCALAPPDATA", base_ / "local");
        temp_.emplace(L"TEMP", base_ / "temp");
        tmp_.emplace(L"TMP", base_ / "temp");
        previous_ = fs::current_path();
        fs::current_path(base_ / "w");
    }

    void TearDown() override {
        fs::current_path(previous_);
        tmp_.reset();
        temp_.reset();
        localData_.reset();
        // Read-only files cannot be deleted: give every file its write permission back.
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(base_, ignored)) {
            ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        std::error_code error;
        fs::remove_all(base_, error);
        EXPECT_FALSE(error) << "cannot remove " << base_ << ": " << error.message();
    }

    const fs::path& base() const { return base_; }
    // The working folder, where "lines.txt" goes.
    fs::path working() const { return base_ / "w"; }
    // Every file a save left in the places a backup goes where the working folder cannot
    // hold it.
    std::set<std::string> filesElsewhere() const;

private:
    fs::path base_;
    fs::path previous_;
    std::optional<ScopedVariable> localData_;
    std::optional<ScopedVariable> temp_;
    std::optional<ScopedVariable> tmp_;
};

std::set<std::string> InTemporaryFolder::filesElsewhere() const {
    std::set<std::string> names;
    for (const char* folder : {"local", "temp"}) {
        for (const auto& entry : fs::recursive_directory_iterator(base_ / folder)) {
            if (!entry.is_directory()) names.insert(entry.path().filename().string());
        }
    }
    return names;
}

// The file a name leads to, as the system tells files apart; empty where there is none.
std::optional<std::pair<DWORD, DWORD>> FileIdentity(const fs::path& path) {
    // No access asked for: a holder that shares nothing does not stand in the way.
    const HANDLE file =
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const BOOL known = ::GetFileInformationByHandle(file, &information);
    ::CloseHandle(file);
    if (known == FALSE) return std::nullopt;
    return std::pair{information.nFileIndexHigh, information.nFileIndexLow};
}

// What a save did: "saved", or the kind of error and its message.
struct Outcome {
    std::string kind;
    std::u16string message;
};

Outcome Save(const std::u16string& log) {
    try {
        logfile::SaveLog(log);
        return {"saved", u""};
    } catch (const scoring::EFCreateError& error) {
        return {"EFCreateError", error.message()};
    } catch (const scoring::EWriteError& error) {
        return {"EWriteError", error.message()};
    }
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Whatever a set-up must keep alive during the save (an open handle).
using KeptAlive = std::shared_ptr<void>;

// How a save ends.
enum class Ends {
    kSaved,
    kCannotCreate,  // "Cannot create file ..." with the system's words for `error`
    kWriteError,    // "Stream write error"
};

// What "lines.txt" leads to afterwards, where a file was there before.
enum class Afterwards { kNewFile, kSameFile };

struct SetUpCase {
    const char* name;
    std::u16string workingFolder{};  // below the test's folder
    std::function<KeptAlive(const fs::path& working)> arrange;
    Ends ends = Ends::kSaved;
    DWORD error = ERROR_SUCCESS;
    Afterwards file = Afterwards::kNewFile;
    // After a save: the bytes under "lines.txt", and under every other name.
    std::string linesTxt;
    std::map<std::string, std::string> otherFiles = {};
};

void PrintTo(const SetUpCase& c, std::ostream* out) { *out << c.name; }

class SaveLogOnWindows : public InTemporaryFolder,
                         public ::testing::WithParamInterface<SetUpCase> {};

std::u16string CannotCreate(const fs::path& working, const std::u16string& words) {
    return u"Cannot create file \"" + (working / "lines.txt").u16string() + u"\". " + words;
}

TEST_P(SaveLogOnWindows, SavesOrFailsAsARewriteWouldAndLeavesNothingElse) {
    const SetUpCase& c = GetParam();
    const fs::path working = this->working() / fs::path(c.workingFolder);
    fs::create_directories(working);
    fs::current_path(working);
    KeptAlive keptAlive = c.arrange(working);
    if (HasFatalFailure() || IsSkipped()) return;
    const auto earlierFile = FileIdentity(working / "lines.txt");

    const Outcome outcome = Save(kNewLog);
    keptAlive.reset();

    const std::u16string systemWords = logfile::TrimSystemDescription(SystemWords(c.error));
    switch (c.ends) {
        case Ends::kSaved:
            EXPECT_EQ(outcome.kind, "saved") << Printable(outcome.message);
            break;
        case Ends::kCannotCreate:
            EXPECT_EQ(outcome.kind, "EFCreateError");
            EXPECT_EQ(outcome.message, CannotCreate(working, systemWords))
                << Printable(outcome.message);
            break;
        case Ends::kWriteError:
            EXPECT_EQ(outcome.kind, "EWriteError");
            EXPECT_EQ(outcome.message, u"Stream write error") << Printable(outcome.message);
            break;
    }
    std::set<std::string> expectedNames;
    expectedNames.insert("lines.txt");
    for (const auto& [name, bytes] : c.otherFiles) {
        expectedNames.insert(fs::path(name).begin()->string());
        EXPECT_EQ(ReadFileBytes(working / name), bytes) << name;
    }
    EXPECT_EQ(Names(working), expectedNames) << "a file was left behind or taken away";
    EXPECT_EQ(filesElsewhere(), std::set<std::string>{}) << "a backup was left elsewhere";
    if (!fs::is_directory(working / "lines.txt")) {
        EXPECT_EQ(ReadFileBytes(working / "lines.txt"), c.linesTxt);
    }
    if (earlierFile) {
        // A new file took the name (the replace), or the earlier file has the new bytes.
        EXPECT_EQ(FileIdentity(working / "lines.txt") == earlierFile,
                  c.file == Afterwards::kSameFile);
    }
}

KeptAlive Nothing(const fs::path&) { return nullptr; }

KeptAlive EarlierFile(const fs::path& working, const std::string& earlier) {
    WriteFileBytes(working / "lines.txt", earlier);
    return nullptr;
}

KeptAlive LongerEarlierFile(const fs::path& working) {
    return EarlierFile(working, kLongerEarlierFile);
}

KeptAlive ReadOnlyEarlierFile(const fs::path& working) {
    WriteFileBytes(working / "lines.txt", kLongerEarlierFile);
    AddAttributes(working / "lines.txt", FILE_ATTRIBUTE_READONLY);
    return nullptr;
}

KeptAlive HardLinkedEarlierFile(const fs::path& working, const std::string& earlier) {
    WriteFileBytes(working / "lines.txt", earlier);
    EXPECT_TRUE(::CreateHardLinkW((working / "other name.txt").c_str(),
                                  (working / "lines.txt").c_str(), nullptr));
    return nullptr;
}

void SkipWithoutSymbolicLinks(DWORD error) {
    GTEST_SKIP() << "this system makes no symbolic link here (error " << error
                 << "): on Windows, turn on developer mode or run as administrator";
}

KeptAlive SymbolicLinkToEarlierFile(const fs::path& working) {
    fs::create_directory(working / "kept");
    WriteFileBytes(working / "kept" / "results.txt", kLongerEarlierFile);
    if (::CreateSymbolicLinkW((working / "lines.txt").c_str(), L"kept\\results.txt",
                              SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) == FALSE) {
        SkipWithoutSymbolicLinks(::GetLastError());
    } else if (const DWORD made = Attributes(working / "lines.txt");
               made == INVALID_FILE_ATTRIBUTES || (made & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        SkipWithoutSymbolicLinks(ERROR_SUCCESS);  // Wine 8 says it made one, and did not
    }
    return nullptr;
}

HANDLE OpenElsewhere(const fs::path& path, DWORD access, DWORD sharing) {
    const HANDLE file = ::CreateFileW(path.c_str(), access, sharing, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << ::GetLastError();
    return file;
}

KeptAlive Closing(HANDLE file) {
    return KeptAlive(file, [](HANDLE handle) { ::CloseHandle(handle); });
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

KeptAlive OpenedElsewhere(const fs::path& working, DWORD access, DWORD sharing) {
    WriteFileBytes(working / "lines.txt", kLongerEarlierFile);
    return Closing(OpenElsewhere(working / "lines.txt", access, sharing));
}

// Another program holds "lines.txt", and lets it go while the save waits.
KeptAlive HeldForAMoment(const fs::path& working, DWORD access, DWORD sharing) {
    WriteFileBytes(working / "lines.txt", kLongerEarlierFile);
    const HANDLE file = OpenElsewhere(working / "lines.txt", access, sharing);
    auto* holder = new std::thread([file] {
        ::Sleep(300);
        ::CloseHandle(file);
    });
    return KeptAlive(holder, [](void* thread) {
        static_cast<std::thread*>(thread)->join();
        delete static_cast<std::thread*>(thread);
    });
}

// Another program has "lines.txt", a hard-linked file that is rewritten in place, mapped
// into its memory: the system refuses to cut the file shorter than the mapped view. Its
// file handle is closed once the view is made, so that the save may open the file.
KeptAlive MappedElsewhere(const fs::path& working, const std::string& earlier) {
    HardLinkedEarlierFile(working, earlier);
    const HANDLE file = OpenElsewhere(working / "lines.txt", GENERIC_READ, kShareAll);
    const HANDLE mapping = ::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    EXPECT_NE(mapping, nullptr) << ::GetLastError();
    const void* view = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    EXPECT_NE(view, nullptr) << ::GetLastError();
    ::CloseHandle(file);
    return KeptAlive(const_cast<void*>(view), [mapping](void* mapped) {
        ::UnmapViewOfFile(mapped);
        ::CloseHandle(mapping);
    });
}

// A temporary file as earlier versions named it.
const std::string kEarlierVersionsName = ".lines.txt.k3y4b0x9.tmp";

// What killed saves may have left beside "lines.txt", and files that are not ours alone.
const std::map<std::string, std::string> kNotStale = {
    {".lines.txt.swim-points.kept0000.backup", kShorterEarlierFile},
    {".lines.txt.swim-points.short.tmp", "not of this form"},
    {".lines.txt.swim-points.UPPER000.tmp", "not of this form"},
    {".results.txt.swim-points.abcdefgh.tmp", "another file's"},
    {".lines.txt.swim-points.held0000.tmp", "another save's, open"},
};

KeptAlive WithStaleTemporaryFiles(const fs::path& working, const KeptAlive& arranged) {
    WriteFileBytes(working / ".lines.txt.swim-points.abcdefgh.tmp", kLongerEarlierFile);
    WriteFileBytes(working / ".lines.txt.swim-points.0123wxyz.tmp", "");
    WriteFileBytes(working / kEarlierVersionsName, kLongerEarlierFile);
    for (const auto& [name, bytes] : kNotStale) WriteFileBytes(working / name, bytes);
    const HANDLE held =
        OpenElsewhere(working / ".lines.txt.swim-points.held0000.tmp", GENERIC_READ, 0);
    return KeptAlive(held, [arranged](HANDLE handle) { ::CloseHandle(handle); });
}

std::map<std::string, std::string> With(std::map<std::string, std::string> files,
                                        const std::map<std::string, std::string>& more) {
    files.insert(more.begin(), more.end());
    return files;
}

// One case a block, its fields a few to a line as a table of what is arranged and what is
// expected: the formatter would put each field on a line of its own.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    SetUps, SaveLogOnWindows,
    ::testing::Values(
        SetUpCase{.name = "NoEarlierFile", .arrange = Nothing, .linesTxt = kNewFile},
        // A new file keeps all the earlier one had: it replaces it, under Wine too.
        SetUpCase{.name = "EarlierFileIsReplaced", .arrange = LongerEarlierFile,
                  .linesTxt = kNewFile},
        SetUpCase{.name = "PersianWorkingFolder", .workingFolder = u"نتایج مسابقه",
                  .arrange = LongerEarlierFile, .linesTxt = kNewFile},
        // Every name of a hard-linked file must see the new log: it is rewritten in place,
        // grown or cut to the new length, and its backup is gone afterwards.
        SetUpCase{.name = "HardLinkedLongerEarlierFile",
                  .arrange = [](const fs::path& w) {
                      return HardLinkedEarlierFile(w, kLongerEarlierFile);
                  },
                  .file = Afterwards::kSameFile, .linesTxt = kNewFile,
                  .otherFiles = {{"other name.txt", kNewFile}}},
        SetUpCase{.name = "HardLinkedShorterEarlierFile",
                  .arrange = [](const fs::path& w) {
                      return HardLinkedEarlierFile(w, kShorterEarlierFile);
                  },
                  .file = Afterwards::kSameFile, .linesTxt = kNewFile,
                  .otherFiles = {{"other name.txt", kNewFile}}},
        SetUpCase{.name = "SymbolicLinkStaysALink", .arrange = SymbolicLinkToEarlierFile,
                  .file = Afterwards::kSameFile, .linesTxt = kNewFile,
                  .otherFiles = {{"kept\\results.txt", kNewFile}}},
        // A save fails where creating the file anew would fail, and changes nothing.
        // Windows refuses to open it for writing; Wine run by root does not, and the save
        // must refuse it all the same.
        SetUpCase{.name = "ReadOnlyFile", .arrange = ReadOnlyEarlierFile,
                  .ends = Ends::kCannotCreate, .error = ERROR_ACCESS_DENIED,
                  .file = Afterwards::kSameFile, .linesTxt = kLongerEarlierFile},
        SetUpCase{.name = "ReadOnlyFileInPersianFolder", .workingFolder = u"نتایج مسابقه",
                  .arrange = ReadOnlyEarlierFile, .ends = Ends::kCannotCreate,
                  .error = ERROR_ACCESS_DENIED, .file = Afterwards::kSameFile,
                  .linesTxt = kLongerEarlierFile},
        SetUpCase{.name = "NameIsAFolder",
                  .arrange = [](const fs::path& w) -> KeptAlive {
                      fs::create_directory(w / "lines.txt");
                      return nullptr;
                  },
                  .ends = Ends::kCannotCreate, .error = ERROR_ACCESS_DENIED,
                  .file = Afterwards::kSameFile, .linesTxt = ""},
        // Another program holds it sharing nothing: the save waits a few seconds for it,
        // and then gives up with the system's words, everything as it was.
        SetUpCase{.name = "HeldElsewherePastTheWait",
                  .arrange = [](const fs::path& w) {
                      return OpenedElsewhere(w, GENERIC_READ, 0);
                  },
                  .ends = Ends::kCannotCreate, .error = ERROR_SHARING_VIOLATION,
                  .file = Afterwards::kSameFile, .linesTxt = kLongerEarlierFile},
        SetUpCase{.name = "HeldElsewhereAndLetGoWithinTheWait",
                  .arrange = [](const fs::path& w) {
                      return HeldForAMoment(w, GENERIC_READ | GENERIC_WRITE, 0);
                  },
                  .linesTxt = kNewFile},
        // Even a reader that shares everything would see a half-written log: it is waited
        // for as well.
        SetUpCase{.name = "ReadElsewhereSharingAllAndLetGoWithinTheWait",
                  .arrange = [](const fs::path& w) {
                      return HeldForAMoment(w, GENERIC_READ, kShareAll);
                  },
                  .linesTxt = kNewFile},
        // A rewrite that stops short (here, the file cannot be cut to the new length) puts
        // the whole earlier file back from its backup, which is gone afterwards.
        SetUpCase{.name = "FailedRewriteIsUndone",
                  .arrange = [](const fs::path& w) {
                      return MappedElsewhere(w, kLongerEarlierFile);
                  },
                  .ends = Ends::kWriteError, .file = Afterwards::kSameFile,
                  .linesTxt = kLongerEarlierFile,
                  .otherFiles = {{"other name.txt", kLongerEarlierFile}}},
        // Every way a save goes removes what killed saves left, and only that.
        // An earlier version's replace passed the earlier file through a temporary name:
        // while "lines.txt" is missing, such a file may be its only copy, and stays.
        SetUpCase{.name = "StaleFilesBeforeAFirstSave",
                  .arrange = [](const fs::path& w) {
                      return WithStaleTemporaryFiles(w, Nothing(w));
                  },
                  .linesTxt = kNewFile,
                  .otherFiles = With(kNotStale, {{kEarlierVersionsName, kLongerEarlierFile}})},
        SetUpCase{.name = "StaleFilesBeforeAReplace",
                  .arrange = [](const fs::path& w) {
                      return WithStaleTemporaryFiles(w, LongerEarlierFile(w));
                  },
                  .linesTxt = kNewFile, .otherFiles = kNotStale},
        SetUpCase{.name = "StaleFilesBeforeARewriteInPlace",
                  .arrange = [](const fs::path& w) {
                      return WithStaleTemporaryFiles(
                          w, HardLinkedEarlierFile(w, kLongerEarlierFile));
                  },
                  .file = Afterwards::kSameFile, .linesTxt = kNewFile,
                  .otherFiles = With(kNotStale, {{"other name.txt", kNewFile}})},
        SetUpCase{.name = "StaleFilesBeforeAFailedSave",
                  .arrange = [](const fs::path& w) {
                      return WithStaleTemporaryFiles(w, ReadOnlyEarlierFile(w));
                  },
                  .ends = Ends::kCannotCreate, .error = ERROR_ACCESS_DENIED,
                  .file = Afterwards::kSameFile, .linesTxt = kLongerEarlierFile,
                  .otherFiles = kNotStale}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class SaveLogFileOnWindows : public InTemporaryFolder {};

TEST_F(SaveLogFileOnWindows, ReplacedFileKeepsItsAttributes) {
    WriteFileBytes("lines.txt", kLongerEarlierFile);
    AddAttributes("lines.txt", FILE_ATTRIBUTE_HIDDEN);

    EXPECT_EQ(Save(kNewLog).kind, "saved");

    EXPECT_EQ(ReadFileBytes("lines.txt"), kNewFile);
    EXPECT_NE(Attributes("lines.txt") & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(SaveLogFileOnWindows, SavingTwiceReplacesAndNeverAppends) {
    EXPECT_EQ(Save(u"1000|first|p\r\n1000|first|p\r\n").kind, "saved");
    EXPECT_EQ(Save(u"9|s|p\r\n").kind, "saved");
    EXPECT_EQ(ReadFileBytes("lines.txt"), kByteOrderMark + "9|s|p\r\n");
    EXPECT_EQ(Names(working()), std::set<std::string>{"lines.txt"});
}

// A long log goes to the file in slices: every byte must arrive, in order.
TEST_F(SaveLogFileOnWindows, LongLogArrivesWhole) {
    std::u16string log;
    std::string expected = kByteOrderMark;
    for (int i = 0; i < 40'000; ++i) {
        log += u"\U0001F3CA" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
        expected += "\xF0\x9F\x8F\x8A" + std::string(1, static_cast<char>('a' + i % 26));
    }
    EXPECT_EQ(Save(log).kind, "saved");
    EXPECT_EQ(ReadFileBytes("lines.txt"), expected);
}

}  // namespace
