// SPDX-License-Identifier: MIT
// A save killed in the middle leaves its temporary file
// ".lines.txt.swim-points.<8 of 0-9a-z>.tmp", a name no other program makes. The next save
// removes such a file, but only one that is surely a dead save's: a regular file of the
// saver's whose lock is free. Anything else stays: another program's file named as a
// temporary file commonly is, and the backup a killed rewrite in place leaves for the user.
// Each case puts one entry beside "lines.txt", saves in a child (the unprivileged user, as
// root), and looks whether it is still there.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "child_process.h"
#include "logfile/log_file.h"
#include "temporary_directory.h"

namespace {

namespace fs = std::filesystem;
using logtest::GiveToUnprivilegedUser;
using logtest::kByteOrderMark;
using logtest::ReadBytes;
using logtest::WriteBytes;

const std::string kStaleBytes = "half a log";

struct StaleEntryCase {
    const char* name;
    std::string entryName;
    // Makes the entry; returns a descriptor to keep open during the save, or -1.
    std::function<int(const fs::path& entry)> make;
    bool needsRoot;
    bool removed;
};

void PrintTo(const StaleEntryCase& c, std::ostream* out) { *out << c.name; }

int OursAndStale(const fs::path& entry) {
    WriteBytes(entry, kStaleBytes);
    GiveToUnprivilegedUser(entry);
    return -1;
}

// Another save still writing it: this process holds its lock through the save.
int OursAndLocked(const fs::path& entry) {
    OursAndStale(entry);
    const int fd = ::open(entry.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Held open by another program that takes no lock.
int OpenUnlocked(const fs::path& entry) {
    OursAndStale(entry);
    return ::open(entry.c_str(), O_RDONLY | O_CLOEXEC);
}

int RootsFile(const fs::path& entry) {
    WriteBytes(entry, kStaleBytes);
    return -1;
}

class StaleTemporaryFiles : public logtest::InTemporaryDirectory,
                            public ::testing::WithParamInterface<StaleEntryCase> {};

TEST_P(StaleTemporaryFiles, RemovesOnlyOurOwnDeadOnes) {
    const StaleEntryCase& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "needs root to make another user's file";
    if (!logtest::UnprivilegedChildCanReach(directory())) {
        GTEST_SKIP() << "running as root, and the unprivileged user cannot reach " << directory()
                     << ": set TMPDIR to a directory others may search";
    }
    GiveToUnprivilegedUser(directory());
    WriteBytes("lines.txt", "earlier");
    GiveToUnprivilegedUser("lines.txt");
    fs::create_directory("elsewhere");
    WriteBytes("elsewhere/target", kStaleBytes);
    const fs::path entry = directory() / c.entryName;
    const int heldOpen = c.make(entry);
    struct stat before {};
    ASSERT_EQ(::lstat(entry.c_str(), &before), 0);

    logtest::ChildSettings unprivileged;
    unprivileged.unprivileged = true;
    const logtest::SaveOutcome outcome = logtest::SaveLogInChild(u"x", unprivileged);
    if (heldOpen >= 0) ::close(heldOpen);

    EXPECT_EQ(outcome.kind, "saved");
    EXPECT_EQ(ReadBytes("lines.txt"), kByteOrderMark + "x");
    struct stat after {};
    const bool stillThere = ::lstat(entry.c_str(), &after) == 0;
    EXPECT_EQ(stillThere, !c.removed);
    if (stillThere) {
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (S_ISREG(after.st_mode)) {
            EXPECT_EQ(ReadBytes(entry), kStaleBytes);
        }
    }
    EXPECT_EQ(ReadBytes("elsewhere/target"), kStaleBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, StaleTemporaryFiles,
    ::testing::Values(
        StaleEntryCase{"OursAndStale", ".lines.txt.swim-points.k3x9q0az.tmp", OursAndStale, false,
                       true},
        StaleEntryCase{"OursButLockedByAnotherSave", ".lines.txt.swim-points.k3x9q0az.tmp",
                       OursAndLocked, false, false},
        StaleEntryCase{"AnotherUsersFile", ".lines.txt.swim-points.k3x9q0az.tmp", RootsFile, true,
                       false},
        // Another program's temporary file, open there without a lock.
        StaleEntryCase{"AnotherProgramsTemporaryFile", ".lines.txt.k3x9q0az.tmp", OpenUnlocked,
                       false, false},
        StaleEntryCase{"BackupOfAKilledRewrite", ".lines.txt.swim-points.k3x9q0az.backup",
                       OursAndStale, false, false},
        StaleEntryCase{"UpperCaseLetters", ".lines.txt.swim-points.K3X9Q0AZ.tmp", OursAndStale,
                       false, false},
        StaleEntryCase{"SevenCharacters", ".lines.txt.swim-points.k3x9q0a.tmp", OursAndStale, false,
                       false},
        StaleEntryCase{"NineCharacters", ".lines.txt.swim-points.k3x9q0azz.tmp", OursAndStale,
                       false, false},
        StaleEntryCase{"AnotherFilesTemporaryName", ".other.txt.swim-points.k3x9q0az.tmp",
                       OursAndStale, false, false},
        StaleEntryCase{"WithoutTheLeadingDot", "lines.txt.swim-points.k3x9q0az.tmp", OursAndStale,
                       false, false},
        StaleEntryCase{"AnotherEnding", ".lines.txt.swim-points.k3x9q0az.bak", OursAndStale, false,
                       false},
        StaleEntryCase{"SymbolicLinkWithTheName", ".lines.txt.swim-points.k3x9q0az.tmp",
                       [](const fs::path& entry) {
                           fs::create_symlink("elsewhere/target", entry);
                           GiveToUnprivilegedUser(entry);
                           return -1;
                       },
                       false, false},
        StaleEntryCase{"DirectoryWithTheName", ".lines.txt.swim-points.k3x9q0az.tmp",
                       [](const fs::path& entry) {
                           fs::create_directory(entry);
                           GiveToUnprivilegedUser(entry);
                           return -1;
                       },
                       false, false},
        StaleEntryCase{"PipeWithTheName", ".lines.txt.swim-points.k3x9q0az.tmp",
                       [](const fs::path& entry) {
                           ::mkfifo(entry.c_str(), 0600);
                           GiveToUnprivilegedUser(entry);
                           return -1;
                       },
                       false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Files of many killed saves go in one save, whichever order the folder lists them in.
class ManyKilledSaves : public logtest::InTemporaryDirectory {};

TEST_F(ManyKilledSaves, LeaveNothingAfterTheNextSave) {
    for (int i = 0; i < 30; ++i) {
        std::string name = ".lines.txt.swim-points.stale" + std::to_string(100 + i) + ".tmp";
        WriteBytes(name, kStaleBytes);
    }
    logfile::SaveLog(u"x");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(directory())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"lines.txt"});
}

// Every way a save goes sweeps what killed saves left beside the file; a rewrite in place
// also sweeps every other place a backup of it may go, used this time or not.
struct SweepCase {
    const char* name;
    bool secondName;  // rewritten in place
};

void PrintTo(const SweepCase& c, std::ostream* out) { *out << c.name; }

class EveryWaySweeps : public logtest::InTemporaryDirectory,
                       public ::testing::WithParamInterface<SweepCase> {
protected:
    void SetUp() override {
        InTemporaryDirectory::SetUp();
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const char* value = std::getenv(variable);
            kept_.emplace_back(variable,
                               value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        fs::create_directories("cache/swim-points");
        fs::create_directory("runtime");
        fs::permissions("runtime", fs::perms::owner_all);
        ::setenv("XDG_CACHE_HOME", (directory() / "cache").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (directory() / "runtime").c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [variable, value] : kept_) {
            if (value) {
                ::setenv(variable.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(variable.c_str());
            }
        }
        InTemporaryDirectory::TearDown();
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

TEST_P(EveryWaySweeps, RemovesTheStaleFilesOfKilledSaves) {
    const std::string stale = ".lines.txt.swim-points.k3x9q0az.tmp";
    WriteBytes("lines.txt", "earlier");
    if (GetParam().secondName) fs::create_hard_link("lines.txt", "other.txt");
    for (const fs::path folder : {".", "cache/swim-points", "runtime"}) {
        WriteBytes(folder / stale, kStaleBytes);
    }

    logfile::SaveLog(u"x");

    EXPECT_EQ(ReadBytes("lines.txt"), kByteOrderMark + "x");
    EXPECT_FALSE(fs::exists(stale)) << "beside the file";
    if (GetParam().secondName) {
        EXPECT_FALSE(fs::exists("cache/swim-points/" + stale)) << "in the cache";
        EXPECT_FALSE(fs::exists("runtime/" + stale)) << "in the runtime folder";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, EveryWaySweeps,
                         ::testing::Values(SweepCase{"Replace", false},
                                           SweepCase{"RewriteInPlace", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The file behind a link is replaced in its own folder, and so its folder is swept; another
// program's temporary file there stays.
class LinkedLog : public logtest::InTemporaryDirectory {};

TEST_F(LinkedLog, AnotherProgramsFileBesideItsTargetStays) {
    fs::create_directory("data");
    WriteBytes("data/data.csv", "earlier");
    fs::create_symlink("data/data.csv", "lines.txt");
    WriteBytes("data/.data.csv.k3j4h5g6.tmp", kStaleBytes);
    const int heldOpen = ::open("data/.data.csv.k3j4h5g6.tmp", O_RDONLY | O_CLOEXEC);

    logfile::SaveLog(u"x");
    ::close(heldOpen);

    EXPECT_EQ(ReadBytes("data/data.csv"), kByteOrderMark + "x");
    EXPECT_EQ(ReadBytes("data/.data.csv.k3j4h5g6.tmp"), kStaleBytes);
}

}  // namespace
