// SPDX-License-Identifier: MIT
// Saves that fail: each with its exact error, and the directory (an earlier "lines.txt"
// above all) exactly as it was, with no temporary file left behind.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "temporary_directory.h"

namespace {

namespace fs = std::filesystem;
using logtest::ChildSettings;
using logtest::kByteOrderMark;
using logtest::GiveToUnprivilegedUser;
using logtest::SaveLogInChild;
using logtest::TakeSnapshot;
using logtest::WriteBytes;

// Runs saves that must fail in a child process and compares a snapshot of the test directory taken
// before the save with one taken after it. One table covers files that cannot be created or
// opened, the other a size limit that stops the write. The order matters in both: the directory is
// arranged first, then the snapshot is taken, then the child saves. A control test between them
// shows that the unprivileged child can save where it has permission.
const std::string kEarlierFile = kByteOrderMark + "850|e|p\r\n";
// Differs from the earlier file's text, so a save that went through by mistake would show in the
// snapshot. The Persian letters take two bytes each in UTF-8.
const std::u16string kNewLog = u"1000|50 متر پروانه(18 تا 25 سال)|علی\r\n";

ChildSettings Unprivileged(bool unprivileged) {
    ChildSettings settings;
    settings.unprivileged = unprivileged;
    return settings;
}

ChildSettings FileSizeLimit(rlim_t bytes) {
    ChildSettings settings;
    settings.fileSizeLimit = bytes;
    return settings;
}

struct CreateFailureCase {
    const char* name;
    std::u16string workingSubdirectory;  // where the save runs, below the test directory
    // Runs with the working folder already current and given to the unprivileged user, and before
    // the first snapshot, so what it makes counts as the state to be kept.
    std::function<void(const fs::path& working)> arrange;
    // Needed where permission bits cause the failure, since root is not held back by them.
    bool unprivileged;
    std::u16string systemDescription;
};

void PrintTo(const CreateFailureCase& c, std::ostream* out) { *out << c.name; }

class SaveLogCreateFailure : public logtest::InTemporaryDirectory,
                             public ::testing::WithParamInterface<CreateFailureCase> {};

TEST_P(SaveLogCreateFailure, FailsWithThePathAndTheReasonAndChangesNothing) {
    const CreateFailureCase& c = GetParam();
    if (c.unprivileged && !logtest::UnprivilegedChildCanReach(directory())) {
        GTEST_SKIP() << "running as root, and the unprivileged user cannot reach " << directory()
                     << ": set TMPDIR to a directory others may search";
    }
    // An empty subdirectory leaves this at the test directory itself.
    const fs::path working = directory() / fs::path(c.workingSubdirectory);
    GiveToUnprivilegedUser(directory());
    fs::create_directories(working);
    // Folders just created belong to the user running the test, even below a directory that was
    // given away, so the working folder has to be handed over as well.
    GiveToUnprivilegedUser(working);
    fs::current_path(working);
    c.arrange(working);
    const logtest::Snapshot before = TakeSnapshot(directory());

    const logtest::SaveOutcome outcome = SaveLogInChild(kNewLog, Unprivileged(c.unprivileged));

    // With "closed" this gives <directory>/closed/lines.txt. The empty case skips the middle part,
    // which would otherwise add a second slash. For links, too, the message names "lines.txt"
    // itself and not the link's target.
    std::u16string expectedPath = directory().u16string() + u"/";
    if (!c.workingSubdirectory.empty()) expectedPath += c.workingSubdirectory + u"/";
    expectedPath += u"lines.txt";
    EXPECT_EQ(outcome.kind, "EFCreateError");
    EXPECT_EQ(outcome.message,
              u"Cannot create file \"" + expectedPath + u"\". " + c.systemDescription);
    EXPECT_EQ(TakeSnapshot(directory()), before);
}

// The file is not handed over, so in a run as root it stays root's and the child can neither write
// to it nor change its mode.
void ReadOnlyEarlierFile(const fs::path& working) {
    WriteBytes(working / "lines.txt", kEarlierFile);
    // Set after the write, because a test run without root could not write to a file that is
    // already 0444.
    fs::permissions(working / "lines.txt", fs::perms(0444));
}

// The rows marked `true` depend on permission bits. The rows marked `false` fail for root too: a
// directory, a link loop and a missing folder stop an open whoever asks.
INSTANTIATE_TEST_SUITE_P(
    Failures, SaveLogCreateFailure,
    ::testing::Values(
        // The directory is the child's to write in: renaming over the file would work, and
        // must not be done, because the file itself is read-only.
        CreateFailureCase{"ReadOnlyFile", u"", ReadOnlyEarlierFile, true, u"Permission denied"},
        CreateFailureCase{"PersianWorkingDirectory", u"نتایج مسابقه", ReadOnlyEarlierFile, true,
                          u"Permission denied"},
        CreateFailureCase{
            "DirectoryWithoutWritePermission", u"closed",
            [](const fs::path& working) { fs::permissions(working, fs::perms(0555)); }, true,
            u"Permission denied"},
        CreateFailureCase{"ReadOnlyFileBehindSymbolicLink", u"",
                          [](const fs::path& working) {
                              fs::create_directory(working / "kept");
                              // The child may write in this folder, so the refusal can come only
                              // from the read-only file behind the link.
                              GiveToUnprivilegedUser(working / "kept");
                              ReadOnlyEarlierFile(working / "kept");
                              // A relative target is resolved from the folder that holds the link,
                              // here to kept/lines.txt below the working folder.
                              fs::create_symlink("kept/lines.txt", working / "lines.txt");
                          },
                          true, u"Permission denied"},
        CreateFailureCase{
            "NameIsADirectory", u"",
            [](const fs::path& working) { fs::create_directory(working / "lines.txt"); }, false,
            u"Is a directory"},
        CreateFailureCase{
            "SymbolicLinkLoop", u"",
            [](const fs::path& working) { fs::create_symlink("lines.txt", working / "lines.txt"); },
            false, u"Too many levels of symbolic links"},
        CreateFailureCase{"SymbolicLinkIntoMissingDirectory", u"",
                          [](const fs::path& working) {
                              fs::create_symlink("missing/lines.txt", working / "lines.txt");
                          },
                          false, u"No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// The check above is only honest if the unprivileged child can save at all where it is
// allowed to: otherwise a failure for some other reason would pass as "Permission denied".
class UnprivilegedSave : public logtest::InTemporaryDirectory {};

TEST_F(UnprivilegedSave, SucceedsWhereTheUserMayWrite) {
    if (!logtest::UnprivilegedChildCanReach(directory())) {
        GTEST_SKIP() << "running as root, and the unprivileged user cannot reach " << directory()
                     << ": set TMPDIR to a directory others may search";
    }
    GiveToUnprivilegedUser(directory());
    WriteBytes("lines.txt", kEarlierFile);
    // The test wrote the file as its own user; the child needs to own it to be allowed to
    // overwrite it.
    GiveToUnprivilegedUser("lines.txt");

    const logtest::SaveOutcome outcome = SaveLogInChild(kNewLog, Unprivileged(true));

    EXPECT_EQ(outcome.kind, "saved");
    EXPECT_EQ(logtest::ReadBytes("lines.txt"),
              kByteOrderMark +
                  "1000|50 \xD9\x85\xD8\xAA\xD8\xB1 "
                  "\xD9\xBE\xD8\xB1\xD9\x88\xD8\xA7\xD9\x86\xD9\x87(18 \xD8\xAA\xD8\xA7 25 "
                  "\xD8\xB3\xD8\xA7\xD9\x84)|\xD8\xB9\xD9\x84\xDB\x8C\r\n");
}

// A disk that fills up mid-write, simulated by a file size limit.
struct DiskFullCase {
    const char* name;
    bool earlierFile;
    // In bytes. The byte order mark takes 3, so a limit of 3 leaves no room for any text, and 0
    // not even for the mark.
    rlim_t fileSizeLimit;
};

void PrintTo(const DiskFullCase& c, std::ostream* out) { *out << c.name; }

class SaveLogDiskFull : public logtest::InTemporaryDirectory,
                        public ::testing::WithParamInterface<DiskFullCase> {};

TEST_P(SaveLogDiskFull, FailsWithWriteErrorAndLeavesTheEarlierFile) {
    const DiskFullCase& c = GetParam();
    // Without an earlier file the first snapshot is of an empty directory, so even a partly
    // written "lines.txt" left behind fails the test.
    if (c.earlierFile) WriteBytes("lines.txt", kEarlierFile);
    const logtest::Snapshot before = TakeSnapshot(directory());
    // The loop counts UTF-16 units: 38 a line, so it stops after 2632 lines with 100,016 units. In
    // UTF-8 a line takes 55 bytes, which puts the file far above the largest limit, 4096.
    std::u16string bigLog;
    while (bigLog.size() < 100'000) bigLog += kNewLog;

    const logtest::SaveOutcome outcome = SaveLogInChild(bigLog, FileSizeLimit(c.fileSizeLimit));

    EXPECT_EQ(outcome.kind, "EWriteError");
    EXPECT_EQ(outcome.message, u"Stream write error");
    EXPECT_EQ(TakeSnapshot(directory()), before);
}

// At 4096 bytes, 3 go to the mark and 74 whole lines take 4070, so the limit falls 23 bytes into
// the next line.
INSTANTIATE_TEST_SUITE_P(Limits, SaveLogDiskFull,
                         ::testing::Values(DiskFullCase{"NothingFitsOverEarlierFile", true, 0},
                                           DiskFullCase{"OnlyTheByteOrderMarkFits", true, 3},
                                           DiskFullCase{"StopsMidTextOverEarlierFile", true, 4096},
                                           DiskFullCase{"StopsMidTextWithNoEarlierFile", false,
                                                        4096}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
