// SPDX-License-Identifier: MIT
// A save killed at any moment on Windows (TerminateProcess, as the task manager or a
// logout ends a program) leaves "lines.txt" wholly the earlier log or wholly the new one,
// or a backup that holds the whole earlier log; and the next save leaves nothing of the
// killed one's but such a backup, which the user is told to keep.
//
// A child process (save_log_windows_child) saves a log of a few megabytes; the test kills
// it at a random moment within the time a whole save takes, for an ordinary file (replaced
// through a new file), a hard-linked one (rewritten in place) and a first save. It prints,
// for each, where the kills landed and what they left.

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "logfile/log_file.h"
#include "scoring/errors.h"
#include "windows_kill_logs.h"
#include "file_bytes.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 24;
constexpr DWORD kChildWait = 60'000;     // milliseconds: a child that hangs fails the test
constexpr DWORD kVariableSpace = 32768;  // characters: the longest variable and its end

using logtest::ReadFileBytes;
using logtest::WriteFileBytes;

bool IsOurs(const std::string& name) { return name.starts_with(".lines.txt."); }
bool IsBackup(const std::string& name) { return IsOurs(name) && name.ends_with(".backup"); }

std::set<std::string> OursIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (IsOurs(name)) names.insert(name);
    }
    return names;
}

fs::path ChildProgram() {
    std::array<wchar_t, MAX_PATH> path{};
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), MAX_PATH);
    return fs::path(std::wstring(path.data(), length)).parent_path() / "save_log_windows_child.exe";
}

struct KillCase {
    const char* name;
    bool earlierFile;
    bool hardLinked;
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

// Where the kills landed and what they left.
struct Counts {
    int before = 0;          // nothing had changed yet
    int inside = 0;          // a file of the save's, or "lines.txt" not yet or not wholly new
    int after = 0;           // the save was done
    int torn = 0;            // neither log whole anywhere
    int leftByKills = 0;     // files of the save's beside "lines.txt" after the kills
    int keptAfterSaves = 0;  // of them, backups that the next save left, as it must
};

// One run of the child, killed after `delay` (or left to finish when there is none).
class ChildSave {
public:
    ChildSave(const fs::path& folder, int run)
        : events_(L"swim-points-killed-save-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                  std::to_wstring(run)) {
        ready_ = ::CreateEventW(nullptr, TRUE, FALSE, (events_ + L".ready").c_str());
        saved_ = ::CreateEventW(nullptr, TRUE, FALSE, (events_ + L".saved").c_str());
        std::wstring commandLine =
            L"\"" + ChildProgram().wstring() + L"\" \"" + folder.wstring() + L"\" " + events_;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0,
                                    nullptr, nullptr, &startup, &process_) != FALSE;
    }
    ChildSave(const ChildSave&) = delete;
    ChildSave& operator=(const ChildSave&) = delete;
    ~ChildSave() {
        if (started_) {
            ::TerminateProcess(process_.hProcess, 1);
            ::WaitForSingleObject(process_.hProcess, kChildWait);
            ::CloseHandle(process_.hThread);
            ::CloseHandle(process_.hProcess);
        }
        ::CloseHandle(ready_);
        ::CloseHandle(saved_);
    }

    // The moment the child starts its save; nothing where it ended before.
    std::optional<Clock::time_point> waitUntilReady() {
        if (!started_) return std::nullopt;
        const std::array<HANDLE, 2> either = {ready_, process_.hProcess};
        if (::WaitForMultipleObjects(static_cast<DWORD>(either.size()), either.data(), FALSE,
                                     kChildWait) != WAIT_OBJECT_0) {
            return std::nullopt;
        }
        return Clock::now();
    }

    // How long the whole save took, from `start`; nothing where it failed.
    std::optional<Clock::duration> waitUntilSaved(Clock::time_point start) {
        const std::array<HANDLE, 2> either = {saved_, process_.hProcess};
        if (::WaitForMultipleObjects(static_cast<DWORD>(either.size()), either.data(), FALSE,
                                     kChildWait) != WAIT_OBJECT_0) {
            return std::nullopt;
        }
        const Clock::duration took = Clock::now() - start;
        ::WaitForSingleObject(process_.hProcess, kChildWait);
        return took;
    }

    // NOLINTNEXTLINE(readability-make-member-function-const): it ends the child it stands for
    void kill() {
        ::TerminateProcess(process_.hProcess, 1);
        ::WaitForSingleObject(process_.hProcess, kChildWait);
    }

private:
    std::wstring events_;
    HANDLE ready_ = nullptr;
    HANDLE saved_ = nullptr;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

class KilledSaveOnWindows : public ::testing::TestWithParam<KillCase> {
protected:
    void SetUp() override {
        std::random_device random;
        static const fs::path temporary = fs::temp_directory_path();
        base_ = temporary / ("killed_save." + std::to_string(random()));
        for (const char* folder : {"w", "local", "temp"}) fs::create_directories(base_ / folder);
        // The places a backup may go besides the folder, the test's own: the child
        // inherits them.
        setVariable(L"LOCALAPPDATA", base_ / "local");
        setVariable(L"TEMP", base_ / "temp");
        setVariable(L"TMP", base_ / "temp");
        previous_ = fs::current_path();
    }

    void TearDown() override {
        fs::current_path(previous_);
        for (const auto& [variable, value] : previousVariables_) {
            ::SetEnvironmentVariableW(variable, value ? value->c_str() : nullptr);
        }
        std::error_code error;
        fs::remove_all(base_, error);
        EXPECT_FALSE(error) << "cannot remove " << base_ << ": " << error.message();
    }

    fs::path working() const { return base_ / "w"; }

    void setVariable(const wchar_t* name, const fs::path& value) {
        std::optional<std::wstring> previous;
        std::array<wchar_t, kVariableSpace> buffer{};
        const DWORD length = ::GetEnvironmentVariableW(name, buffer.data(), kVariableSpace);
        if (length > 0 && length < kVariableSpace) previous = std::wstring(buffer.data(), length);
        previousVariables_.emplace_back(name, previous);
        ::SetEnvironmentVariableW(name, value.c_str());
    }

    // The folder as the kill found it: the earlier file, its second name.
    void arrange(const KillCase& c) {
        for (const char* folder : {"w", "local", "temp"}) {
            for (const auto& entry : fs::directory_iterator(base_ / folder)) {
                fs::remove_all(entry.path());
            }
        }
        if (!c.earlierFile) return;
        WriteFileBytes(working() / "lines.txt", earlier_);
        if (c.hardLinked) {
            ASSERT_TRUE(::CreateHardLinkW((working() / "other name.txt").c_str(),
                                          (working() / "lines.txt").c_str(), nullptr));
        }
    }

    // Runs the child to the end: how long a save takes, and the bytes it writes.
    Clock::duration wholeSave(const KillCase& c, int run) {
        arrange(c);
        ChildSave child(working(), run);
        const auto start = child.waitUntilReady();
        EXPECT_TRUE(start) << "the child did not start its save";
        if (!start) return {};
        const auto took = child.waitUntilSaved(*start);
        EXPECT_TRUE(took) << "the child's save failed";
        newFile_ = ReadFileBytes(working() / "lines.txt");
        return took.value_or(Clock::duration{});
    }

    // What a kill left, counted.
    void examine(const KillCase& c, Counts& counts, int kill) {
        const std::set<std::string> ours = OursIn(base_);
        const bool linesTxtExists = fs::exists(working() / "lines.txt");
        const std::string linesTxt = linesTxtExists ? ReadFileBytes(working() / "lines.txt") : "";
        const bool isEarlier =
            c.earlierFile ? linesTxtExists && linesTxt == earlier_ : !linesTxtExists;
        const bool isNew = linesTxtExists && linesTxt == newFile_;
        bool backupHoldsEarlier = false;
        for (const auto& entry : fs::recursive_directory_iterator(base_)) {
            if (IsBackup(entry.path().filename().string()) &&
                ReadFileBytes(entry.path()) == earlier_) {
                backupHoldsEarlier = true;
            }
        }
        if (!isEarlier && !isNew && !backupHoldsEarlier) {
            ++counts.torn;
            ADD_FAILURE() << "kill " << kill << " tore lines.txt (" << linesTxt.size()
                          << " bytes) and left no whole backup";
        }
        if (ours.empty() && isEarlier) {
            ++counts.before;
        } else if (ours.empty() && isNew) {
            ++counts.after;
        } else {
            ++counts.inside;
        }
        counts.leftByKills += static_cast<int>(ours.size());
    }

    // The next save, as the user's next Save press makes it.
    void saveAgain(const KillCase& c, Counts& counts, int kill) {
        fs::current_path(working());
        EXPECT_NO_THROW(logfile::SaveLog(KillTestNewLog())) << "after kill " << kill;
        fs::current_path(previous_);
        EXPECT_EQ(ReadFileBytes(working() / "lines.txt"), newFile_) << "after kill " << kill;
        if (c.hardLinked) {
            EXPECT_EQ(ReadFileBytes(working() / "other name.txt"), newFile_);
        }
        for (const std::string& name : OursIn(base_)) {
            // A backup holds the whole earlier log, and is the user's; nothing else stays.
            EXPECT_TRUE(IsBackup(name)) << name << " after kill " << kill;
            if (IsBackup(name)) ++counts.keptAfterSaves;
        }
    }

    fs::path base_;
    fs::path previous_;
    std::vector<std::pair<const wchar_t*, std::optional<std::wstring>>> previousVariables_;
    const std::string earlier_ = KillTestEarlierFile();
    std::string newFile_;
};

TEST_P(KilledSaveOnWindows, LeavesOneLogWholeAndTheNextSaveTidies) {
    const KillCase& c = GetParam();
    ASSERT_TRUE(fs::exists(ChildProgram())) << ChildProgram();
    // Whole saves first: the quickest says how long a save takes here (the first run of a
    // program, and a busy disk, take longer).
    const Clock::duration whole = std::min({wholeSave(c, 0), wholeSave(c, 1), wholeSave(c, 2)});
    if (HasFailure()) return;
    ASSERT_EQ(newFile_.size() > earlier_.size() / 2, true);

    std::mt19937 random(std::random_device{}());
    // A little past the whole save's time, so that some kills land after it.
    std::uniform_int_distribution<long long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count() * 5 / 4);
    Counts counts;
    for (int kill = 0; kill < kKills && !HasFatalFailure(); ++kill) {
        arrange(c);
        ChildSave child(working(), 3 + kill);
        const auto start = child.waitUntilReady();
        ASSERT_TRUE(start) << "the child did not start its save";
        // Busy until the moment: a sleep's granularity is a good part of a save.
        const auto moment = *start + std::chrono::microseconds(delay(random));
        while (Clock::now() < moment) {
        }
        child.kill();
        examine(c, counts, kill);
        saveAgain(c, counts, kill);
    }

    std::cout << "[ kills    ] " << c.name << ": a whole save "
              << std::chrono::duration_cast<std::chrono::milliseconds>(whole).count() << " ms; "
              << kKills << " kills: " << counts.before << " before the write, " << counts.inside
              << " inside, " << counts.after << " after; torn " << counts.torn
              << "; files left by the kills " << counts.leftByKills
              << ", of them backups kept after the next save " << counts.keptAfterSaves
              << std::endl;
    RecordProperty("torn", counts.torn);
    EXPECT_EQ(counts.torn, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, KilledSaveOnWindows,
                         ::testing::Values(KillCase{"OrdinaryFile", true, false},
                                           KillCase{"HardLinkedFile", true, true},
                                           KillCase{"FirstSave", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
