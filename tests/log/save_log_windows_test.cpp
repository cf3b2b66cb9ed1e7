// SPDX-License-Identifier: MIT
// Saving "lines.txt" on Windows: a table of what a folder may hold before the save,
// against what the save does — the file byte for byte, what becomes of the earlier file
// and its other names, or the exact message — and that nothing else is left behind.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "scoring/errors.h"
#include "scoring/file_errors.h"
#include "scoring/log_file.h"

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

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

DWORD Attributes(const fs::path& path) { return ::GetFileAttributesW(path.c_str()); }

void AddAttributes(const fs::path& path, DWORD attributes) {
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), Attributes(path) | attributes));
}

// The system's own words for an error, as the message must carry them.
std::u16string SystemWords(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
            FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::u16string words(buffer, buffer + length);
    ::LocalFree(buffer);
    return words;
}

std::string Printable(const std::u16string& text) {
    return fs::path(text).string();
}

// A fresh working folder for each test, with a Persian name where a case asks for one.
class InTemporaryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        base_ = fs::temp_directory_path() / ("log_tests." + std::to_string(random()));
        fs::create_directory(base_);
        previous_ = fs::current_path();
        fs::current_path(base_);
    }

    void TearDown() override {
        fs::current_path(previous_);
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

private:
    fs::path base_;
    fs::path previous_;
};

// What a save did: "saved", or the kind of error and its message.
struct Outcome {
    std::string kind;
    std::u16string message;
};

Outcome Save(const std::u16string& log) {
    try {
        scoring::SaveLog(log);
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

struct SetUpCase {
    const char* name;
    std::u16string workingFolder;  // below the test's folder; empty: the test's folder
    std::function<KeptAlive(const fs::path& working)> arrange;
    // A save that fails gives EFCreateError with this system error; else it saves.
    std::optional<DWORD> error;
    // After a save: the bytes under "lines.txt", and under every other name.
    std::string linesTxt;
    std::map<std::string, std::string> otherFiles;
};

void PrintTo(const SetUpCase& c, std::ostream* out) { *out << c.name; }

class SaveLogOnWindows : public InTemporaryFolder,
                         public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(SaveLogOnWindows, SavesOrFailsAsARewriteWouldAndLeavesNothingElse) {
    const SetUpCase& c = GetParam();
    const fs::path working = base() / fs::path(c.workingFolder);
    fs::create_directories(working);
    fs::current_path(working);
    KeptAlive keptAlive = c.arrange(working);
    if (HasFatalFailure() || IsSkipped()) return;

    const Outcome outcome = Save(kNewLog);
    keptAlive.reset();

    if (c.error) {
        EXPECT_EQ(outcome.kind, "EFCreateError");
        const std::u16string expected = u"Cannot create file \"" +
                                        (working / "lines.txt").u16string() + u"\". " +
                                        scoring::TrimSystemDescription(SystemWords(*c.error));
        EXPECT_EQ(outcome.message, expected) << Printable(outcome.message);
    } else {
        EXPECT_EQ(outcome.kind, "saved") << Printable(outcome.message);
    }
    std::set<std::string> expectedNames;
    expectedNames.insert("lines.txt");
    for (const auto& [name, bytes] : c.otherFiles) {
        expectedNames.insert(fs::path(name).begin()->string());
        EXPECT_EQ(ReadBytes(working / name), bytes) << name;
    }
    EXPECT_EQ(Names(working), expectedNames) << "a file was left behind or taken away";
    if (!fs::is_directory(working / "lines.txt")) {
        EXPECT_EQ(ReadBytes(working / "lines.txt"), c.linesTxt);
    }
}

KeptAlive Nothing(const fs::path&) { return nullptr; }

KeptAlive LongerEarlierFile(const fs::path& working) {
    WriteBytes(working / "lines.txt", kLongerEarlierFile);
    return nullptr;
}

KeptAlive ReadOnlyEarlierFile(const fs::path& working) {
    WriteBytes(working / "lines.txt", kLongerEarlierFile);
    AddAttributes(working / "lines.txt", FILE_ATTRIBUTE_READONLY);
    return nullptr;
}

KeptAlive HardLinkedEarlierFile(const fs::path& working, const std::string& earlier) {
    WriteBytes(working / "lines.txt", earlier);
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
    WriteBytes(working / "kept" / "results.txt", kLongerEarlierFile);
    if (!::CreateSymbolicLinkW((working / "lines.txt").c_str(), L"kept\\results.txt",
                               SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
        SkipWithoutSymbolicLinks(::GetLastError());
    } else if (const DWORD made = Attributes(working / "lines.txt");
               made == INVALID_FILE_ATTRIBUTES || (made & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        SkipWithoutSymbolicLinks(ERROR_SUCCESS);  // Wine 8 says it made one, and did not
    }
    return nullptr;
}

KeptAlive OpenedElsewhere(const fs::path& working, DWORD sharing) {
    WriteBytes(working / "lines.txt", kLongerEarlierFile);
    const HANDLE file = ::CreateFileW((working / "lines.txt").c_str(), GENERIC_READ, sharing,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    return KeptAlive(file, [](HANDLE handle) { ::CloseHandle(handle); });
}

INSTANTIATE_TEST_SUITE_P(
    SetUps, SaveLogOnWindows,
    ::testing::Values(
        SetUpCase{"NoEarlierFile", u"", Nothing, std::nullopt, kNewFile, {}},
        SetUpCase{"EarlierFileIsReplaced", u"", LongerEarlierFile, std::nullopt, kNewFile, {}},
        SetUpCase{"PersianWorkingFolder", u"نتایج مسابقه", LongerEarlierFile, std::nullopt,
                  kNewFile, {}},
        // Every name of a hard-linked file must see the new log: it is rewritten in place,
        // grown or cut to the new length.
        SetUpCase{"HardLinkedLongerEarlierFile", u"",
                  [](const fs::path& w) { return HardLinkedEarlierFile(w, kLongerEarlierFile); },
                  std::nullopt, kNewFile, {{"other name.txt", kNewFile}}},
        SetUpCase{"HardLinkedShorterEarlierFile", u"",
                  [](const fs::path& w) { return HardLinkedEarlierFile(w, kShorterEarlierFile); },
                  std::nullopt, kNewFile, {{"other name.txt", kNewFile}}},
        SetUpCase{"SymbolicLinkStaysALink", u"", SymbolicLinkToEarlierFile, std::nullopt,
                  kNewFile, {{"kept\\results.txt", kNewFile}}},
        // A save fails where creating the file anew would fail, and changes nothing.
        // Windows refuses to open it for writing; Wine run by root does not, and the save
        // must refuse it all the same.
        SetUpCase{"ReadOnlyFile", u"", ReadOnlyEarlierFile, ERROR_ACCESS_DENIED,
                  kLongerEarlierFile, {}},
        SetUpCase{"ReadOnlyFileInPersianFolder", u"نتایج مسابقه", ReadOnlyEarlierFile,
                  ERROR_ACCESS_DENIED, kLongerEarlierFile, {}},
        SetUpCase{"NameIsAFolder", u"",
                  [](const fs::path& w) -> KeptAlive {
                      fs::create_directory(w / "lines.txt");
                      return nullptr;
                  },
                  ERROR_ACCESS_DENIED, "", {}},
        SetUpCase{"OpenElsewhereWithoutSharing", u"",
                  [](const fs::path& w) { return OpenedElsewhere(w, 0); },
                  ERROR_SHARING_VIOLATION, kLongerEarlierFile, {}},
        SetUpCase{"OpenElsewhereForReading", u"",
                  [](const fs::path& w) {
                      return OpenedElsewhere(w, FILE_SHARE_READ | FILE_SHARE_WRITE |
                                                    FILE_SHARE_DELETE);
                  },
                  ERROR_SHARING_VIOLATION, kLongerEarlierFile, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class SaveLogFileOnWindows : public InTemporaryFolder {};

TEST_F(SaveLogFileOnWindows, ReplacedFileKeepsItsAttributes) {
    WriteBytes("lines.txt", kLongerEarlierFile);
    AddAttributes("lines.txt", FILE_ATTRIBUTE_HIDDEN);

    EXPECT_EQ(Save(kNewLog).kind, "saved");

    EXPECT_EQ(ReadBytes("lines.txt"), kNewFile);
    EXPECT_NE(Attributes("lines.txt") & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(SaveLogFileOnWindows, SavingTwiceReplacesAndNeverAppends) {
    EXPECT_EQ(Save(u"1000|first|p\r\n1000|first|p\r\n").kind, "saved");
    EXPECT_EQ(Save(u"9|s|p\r\n").kind, "saved");
    EXPECT_EQ(ReadBytes("lines.txt"), kByteOrderMark + "9|s|p\r\n");
    EXPECT_EQ(Names(base()), std::set<std::string>{"lines.txt"});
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
    EXPECT_EQ(ReadBytes("lines.txt"), expected);
}

}  // namespace
