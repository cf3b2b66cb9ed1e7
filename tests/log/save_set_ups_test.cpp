// SPDX-License-Identifier: MIT
// Saves in the set-ups users meet: folders they may or may not write, shared folders and
// groups, links, pipes, a file-size limit, a full file system, a deleted working folder.
// Each save runs in a child that drops to an unprivileged user (as root) and leaves
// SIGPIPE and SIGXFSZ at their defaults, which would end it. Afterwards every case checks
// the outcome (saved, or the exact message), the content of the file, its owner, group,
// mode and links, and that no temporary file was left beside it.

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_process.h"
#include "temporary_directory.h"

namespace {

namespace fs = std::filesystem;
using logtest::ChildSettings;
using logtest::kByteOrderMark;
using logtest::ReadBytes;
using logtest::WriteBytes;

// Its line differs from the new log's, so comparing bytes afterwards tells a file that was kept
// from one that was replaced.
const std::string kEarlierFile = kByteOrderMark + "850|e|p\r\n";
const std::u16string kNewLog = u"1000|50 متر پروانه(18 تا 25 سال)|علی\r\n";
// The UTF-8 form of kNewLog, 55 bytes, written out by hand so that the expectation does not depend
// on the converter under test; change the two together. A hex escape takes in any hex digit that
// follows it, so each run here ends at a space, a bracket, a bar, a backslash or the end of a
// literal.
const std::string kNewLogBytes =
    "1000|50 \xD9\x85\xD8\xAA\xD8\xB1 \xD9\xBE\xD8\xB1\xD9\x88\xD8\xA7\xD9\x86\xD9\x87(18 "
    "\xD8\xAA\xD8\xA7 25 \xD8\xB3\xD8\xA7\xD9\x84)|\xD8\xB9\xD9\x84\xDB\x8C\r\n";
constexpr int kBigLogRepetitions = 3000;  // about 180 KB: more than a pipe or a small disk holds

// Must repeat the line as often as BigLogBytes does, or the two stop describing the same log.
// Neither holds a byte order mark; the test puts one in front of the expected bytes.
std::u16string BigLog() {
    std::u16string log;
    for (int i = 0; i < kBigLogRepetitions; ++i) log += kNewLog;
    return log;
}

// 55 bytes times 3000 gives 165,000, above the 65,536 that a Linux pipe holds by default and above
// the whole 64k tmpfs of the full-disk cases.
std::string BigLogBytes() {
    std::string bytes;
    for (int i = 0; i < kBigLogRepetitions; ++i) bytes += kNewLogBytes;
    return bytes;
}

bool RunningAsRoot() { return ::geteuid() == 0; }

// Who the saving child is: the unprivileged user as root, the test's own user otherwise.
uid_t SaverUser() { return RunningAsRoot() ? logtest::kUnprivilegedUser : ::getuid(); }
// Goes with SaverUser: both switch on the same root check, so the pair names one account whichever
// way the test is run.
gid_t SaverGroup() { return RunningAsRoot() ? logtest::kUnprivilegedGroup : ::getgid(); }

// Falls back to the number 100 where the system has no "users" entry; chown and group membership
// work on numbers, so none is needed. The same result goes into the file's group, the child's
// groups and the expectation, which keeps the three in step.
gid_t UsersGroup() {
    const group* users = ::getgrnam("users");
    return users != nullptr ? users->gr_gid : gid_t{100};
}

// Stands for ids that depend on who runs the test; UserId and GroupId turn these into numbers when
// they are needed.
enum class Owner { kSaver, kRoot };
enum class Group { kSaver, kRoot, kUsers };

uid_t UserId(Owner owner) { return owner == Owner::kSaver ? SaverUser() : 0; }

gid_t GroupId(Group group) {
    switch (group) {
        case Group::kSaver:
            return SaverGroup();
        case Group::kRoot:
            return 0;
        case Group::kUsers:
            return UsersGroup();
    }
    // Not reached for the three enumerators, but an enum object may hold other values, so the
    // function still has to return something after the switch.
    return 0;
}

// Does nothing without root, when a new file already belongs to the test's user, who is then the
// saver too. A case whose expected result depends on Owner::kRoot therefore has to set needsRoot.
void Own(const fs::path& path, Owner owner, Group group) {
    // lchown changes a symbolic link itself rather than the file it points to.
    if (RunningAsRoot() && ::lchown(path.c_str(), UserId(owner), GroupId(group)) != 0) {
        throw fs::filesystem_error("lchown", path, std::error_code(errno, std::generic_category()));
    }
}

// The mode comes last and is set explicitly: a mode given at creation would be cut by the umask,
// and a file such as the 0444 one could not be written by an ordinary user once its mode was in
// place.
void MakeFile(const fs::path& path, const std::string& bytes, mode_t mode,
              Owner owner = Owner::kSaver, Group group = Group::kSaver) {
    WriteBytes(path, bytes);
    Own(path, owner, group);
    fs::permissions(path, fs::perms(mode));
}

// Works for a folder that exists already, whose owner and mode are then reset. To put files in a
// folder that ends up closed to writing, make it writable, add the files, and close it last.
void MakeFolder(const fs::path& path, mode_t mode, Owner owner = Owner::kSaver,
                Group group = Group::kSaver) {
    fs::create_directories(path);
    Own(path, owner, group);
    ::chmod(path.c_str(), mode);  // fs::permissions would not set the sticky bit
}

// What a case builds before the save, and the helper processes it started.
struct Arrangement {
    // Starts as the test's temporary directory. An arrangement may move it to a subfolder, and the
    // test reads it back only after arranging.
    fs::path working;  // where the save runs
    // TearDown kills and reaps these, so each must be a direct child of the test process.
    std::vector<pid_t> helpers;
    // Empty means the case can go ahead; otherwise the first entry becomes the skip message.
    std::vector<std::string> why;  // set when the case cannot run here
};

// What a reader of the pipe does once it holds it open.
enum class PipeReader {
    kTakesThreeBytesAndLeaves,
    kNeverReads,  // ended by the test's end
};

// A reader of the pipe, started and waited for until it holds the pipe open, so that the
// save finds a reader.
void StartPipeReader(Arrangement& setUp, const fs::path& pipe, PipeReader behaviour) {
    // A second pipe, used just for the signal that the reader is in place: it writes one byte to
    // ready[1] and the test waits on ready[0].
    std::array<int, 2> ready{};
    // A failed ASSERT returns from this function alone, not from the test, which is why the test
    // looks at HasFatalFailure after arranging.
    ASSERT_EQ(::pipe(ready.data()), 0);
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    // The child leaves by _exit on each path, so it never returns into the test code or runs the
    // exit handlers it inherited.
    if (reader == 0) {
        // A blocking open for reading would wait for a writer, but the writer is the save, which
        // starts only after this function has returned; without O_NONBLOCK both sides would wait
        // for each other.
        const int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) ::_exit(1);
        if (::write(ready[1], "r", 1) != 1) ::_exit(1);
        // Keeps its end open without reading, so the pipe fills up and stays full and the writer
        // gets no broken-pipe error.
        if (behaviour == PipeReader::kNeverReads) {
            ::pause();
            ::_exit(0);
        }
        // Waits for data first, because a read from a pipe that has no writer yet returns 0 at
        // once and the reader would be gone before the save began.
        pollfd wanted{fd, POLLIN, 0};
        ::poll(&wanted, 1, 30'000);
        // Three bytes are far fewer than the big log, so the writer still has data to send when
        // the exit closes the last reading end.
        std::array<char, 3> firstBytes{};
        const ssize_t taken = ::read(fd, firstBytes.data(), firstBytes.size());
        ::_exit(taken < 0 ? 1 : 0);
    }
    ::close(ready[1]);
    // The test has just closed its own copy of the writing end. If the reader exits early, no
    // writer is left and the read below returns 0 instead of blocking, which fails the assertion.
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the reader could not open the pipe";
    ::close(ready[0]);
    setUp.helpers.push_back(reader);
}

// A small tmpfs of its own in the working folder, in a private mount namespace of the
// test process, so that nothing outside ever sees it and it goes when the test does.
void MountSmallFileSystem(Arrangement& setUp, const std::string& options) {
    // Reports trouble through setUp.why rather than as a failure, so a caller must check that
    // before it uses the folder.
    if (!RunningAsRoot()) {
        setUp.why.emplace_back("mounting a small file system needs root");
        return;
    }
    // unshare moves the test process itself, so children forked later see the mount as well.
    // Making the tree private is needed because a new namespace keeps the propagation of the old
    // one, and on a shared root the tmpfs would show up outside.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        setUp.why.emplace_back(std::string("no private mount namespace here: ") +
                               std::strerror(errno));
        return;
    }
    fs::create_directory(setUp.working / "small");
    // The case's options follow the mode, as in "mode=0755,size=64k".
    if (::mount("small", (setUp.working / "small").c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                ("mode=0755," + options).c_str()) != 0) {
        setUp.why.emplace_back(std::string("cannot mount a tmpfs: ") + std::strerror(errno));
        return;
    }
    // Reached only once the mount is there. TearDown looks for the same name, "small", to unmount
    // it.
    setUp.working /= "small";
}

// Fills the file system the folder is on: no inode (empty files) or no block (one file
// grown until nothing more fits).
void FillInodes(const fs::path& folder) {
    // O_EXCL refuses a name that exists and any refusal ends the loop, so the names must be new
    // each time. Whatever the case needs in the folder must be made before this runs.
    for (int i = 0;; ++i) {
        const int fd = ::open((folder / ("inode" + std::to_string(i))).c_str(),
                              O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) break;
        ::close(fd);
    }
}

// Leaves the filler in place, since removing it would free the blocks again. The test takes its
// list of names after arranging, so the filler counts as expected.
void FillBlocks(const fs::path& folder) {
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    // A short write carries on with the next one; the loop ends when a write adds nothing, as on a
    // file system without space.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

// The bytes the file must hold after the save; the test maps each value to a string, and
// kNotChecked skips the reading.
enum class Content { kNew, kBigNew, kEarlier, kNotChecked };

// One row of the table below. Designated initialisers must follow the order of declaration, so
// moving a field here means moving it in the rows too.
struct SetUpCase {
    // Becomes the last part of the test's name, so it must be unique and made of characters
    // GoogleTest accepts there.
    const char* name;
    // Runs in the test process with the test's own rights, not the saver's.
    std::function<void(Arrangement&)> arrange;  // builds in setUp.working, may move it
    ChildSettings child;
    bool bigLog;
    bool needsRoot;  // files of another user, a group the saver belongs to
    // Expected:
    std::string kind;                  // "saved", "EFCreateError" or "EWriteError"
    std::u16string systemDescription;  // after the path, for EFCreateError
    // Relative to the working folder. For a symbolic link it names the target, because the test
    // inspects it with lstat.
    std::string file;                  // inspected afterwards; empty for none
    Content content;
    mode_t mode;  // the file's type and permission bits
    Owner owner;
    Group group;
    // With 2 names expected, a save that renamed a new file over "lines.txt" would show up here as
    // a count of 1.
    nlink_t links;
    // Must not be null, as its first character is read to see whether there is a name.
    const char* otherName;  // another name of the same file, "" for none
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const SetUpCase& c, std::ostream* out) { *out << c.name; }

ChildSettings Unprivileged() {
    ChildSettings settings;
    settings.unprivileged = true;
    return settings;
}

ChildSettings MemberOfUsers() {
    ChildSettings settings = Unprivileged();
    settings.supplementaryGroups = {UsersGroup()};
    return settings;
}

// A save that would wait for good is a failure: the child reports it as frozen well before
// the test's own limit.
ChildSettings FrozenAfterHalfAMinute() {
    ChildSettings settings = Unprivileged();
    settings.frozenAfterMs = 25'000;
    return settings;
}

// With the 4096 used below, the earlier file is within the limit and the 165,000-byte log runs
// over it partway through.
ChildSettings SizeLimit(rlim_t bytes) {
    ChildSettings settings = Unprivileged();
    settings.fileSizeLimit = bytes;
    return settings;
}

// Names in a folder (not below it).
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ignored;
    // With an error code the iterator of a folder that cannot be opened is simply at its end, so a
    // deleted folder gives an empty set, before the save and after it.
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class SaveLogSetUps : public logtest::InTemporaryDirectory,
                      public ::testing::WithParamInterface<SetUpCase> {
protected:
    // The order matters: helpers end first, then the process leaves a folder that may be deleted
    // or lie on the small file system, then that is unmounted, and the base class comes last.
    void TearDown() override {
        for (const pid_t helper : setUp_.helpers) {
            ::kill(helper, SIGKILL);  // one still waiting has done its part
            ::waitpid(helper, nullptr, 0);
        }
        fs::current_path(directory());
        // The folder also exists when the mount itself failed; the unmount then fails too and its
        // result is ignored. MNT_DETACH detaches the file system even while something still uses
        // it.
        if (fs::exists(directory() / "small"))
            ::umount2((directory() / "small").c_str(), MNT_DETACH);
        InTemporaryDirectory::TearDown();
    }

    Arrangement setUp_;
};

TEST_P(SaveLogSetUps, SavesOrFailsAsARewriteWouldAndKeepsTheFile) {
    const SetUpCase& c = GetParam();
    if (c.needsRoot && !RunningAsRoot()) {
        GTEST_SKIP() << "needs root to give files to another user and the saver a group";
    }
    if (c.child.unprivileged && !logtest::UnprivilegedChildCanReach(directory())) {
        GTEST_SKIP() << "running as root, and the unprivileged user cannot reach " << directory()
                     << ": set TMPDIR to a directory others may search";
    }
    // Has to come before the save, because cases such as NoEarlierFile expect the saver to create
    // a file directly in this folder.
    logtest::GiveToUnprivilegedUser(directory());
    setUp_.working = directory();
    c.arrange(setUp_);
    // Stops here if an ASSERT inside the arrangement failed, since that ended only the
    // arrangement.
    if (HasFatalFailure()) return;
    if (!setUp_.why.empty()) GTEST_SKIP() << setUp_.why.front();
    const fs::path working = setUp_.working;
    // False for WorkingFolderDeleted, which has already made the removed folder current; changing
    // to it by name would throw.
    if (fs::exists(working)) fs::current_path(working);
    // With an empty c.file this is the working folder with a trailing slash, whose parent path is
    // the working folder again, so the listing below still works.
    const fs::path file = working / c.file;
    // Taken after arranging and before the save, so links, fillers and other extra names are part
    // of the expectation. Inserting "lines.txt" changes nothing where it existed already.
    std::set<std::string> expectedNames = Names(working);
    if (c.kind == "saved") expectedNames.insert("lines.txt");
    std::set<std::string> namesBesideTheFile = Names(file.parent_path());
    if (c.kind == "saved") namesBesideTheFile.insert(file.filename().string());

    // Fixes the mode of a newly created file: 0666 without 022 is the 0644 that NoEarlierFile
    // expects. The umask belongs to the whole process, so it is put back after the save.
    const mode_t previousMask = ::umask(022);
    const logtest::SaveOutcome outcome = SaveLogInChild(c.bigLog ? BigLog() : kNewLog, c.child);
    ::umask(previousMask);

    EXPECT_EQ(outcome.kind, c.kind);
    if (c.kind == "EFCreateError") {
        // The message names "lines.txt" in the working folder, not c.file, which can be a link's
        // target.
        EXPECT_EQ(outcome.message, u"Cannot create file \"" + (working / "lines.txt").u16string() +
                                       u"\". " + c.systemDescription);
    } else if (c.kind == "EWriteError") {
        EXPECT_EQ(outcome.message, u"Stream write error");
    }
    EXPECT_EQ(Names(working), expectedNames) << "a temporary file was left, or a name went";

    if (c.file.empty()) return;
    // For a link into another folder, a temporary file could have been left beside the target,
    // where the check of the working folder would not see it.
    EXPECT_EQ(Names(file.parent_path()), namesBesideTheFile) << "a temporary file was left";
    struct stat status {};
    // lstat does not follow links, so a file replaced by a symbolic link would fail the mode check
    // through its type bits.
    ASSERT_EQ(::lstat(file.c_str(), &status), 0) << file;
    EXPECT_EQ(status.st_mode, c.mode) << std::oct << "mode " << status.st_mode;
    EXPECT_EQ(status.st_uid, UserId(c.owner));
    EXPECT_EQ(status.st_gid, GroupId(c.group));
    EXPECT_EQ(status.st_nlink, c.links);
    std::string expected;
    switch (c.content) {
        case Content::kNew:
            expected = kByteOrderMark + kNewLogBytes;
            break;
        case Content::kBigNew:
            expected = kByteOrderMark + BigLogBytes();
            break;
        case Content::kEarlier:
            expected = kEarlierFile;
            break;
        case Content::kNotChecked:
            // Leaves before ReadBytes, as opening a pipe for reading could wait for a writer that
            // never comes.
            return;
    }
    EXPECT_EQ(ReadBytes(file), expected);
    // Both names must show the same bytes, which holds only if the save wrote into the shared
    // file.
    if (*c.otherName != '\0') {
        EXPECT_EQ(ReadBytes(working / c.otherName), expected);
    }
}

// Joined with the permissions to match the whole of st_mode: kFile | 0644 is 0100644 in octal.
constexpr mode_t kFile = S_IFREG;
constexpr mode_t kPipe = S_IFIFO;
constexpr bool kSmallLog = false;
constexpr bool kBig = true;
constexpr bool kAnyUser = false;
constexpr bool kRootOnly = true;

// The earlier "lines.txt", the saver's, in the working folder.
void EarlierFile(Arrangement& setUp) { MakeFile(setUp.working / "lines.txt", kEarlierFile, 0644); }

// An earlier file the size of a few blocks, on a small file system with nothing else free.
std::string FourBlocksEarlier() {
    // Pads to exactly 16384 bytes, four blocks of 4096, whatever the length of kEarlierFile.
    return kEarlierFile + std::string(16384 - kEarlierFile.size(), 'e');
}

// One case a block, its fields a few to a line as a table of what is arranged and what is
// expected: the formatter would put each field on a line of its own.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    SetUps, SaveLogSetUps,
    ::testing::Values(
        SetUpCase{.name = "WritableFolder",
                  .arrange = EarlierFile,
                  .child = Unprivileged(), .bigLog = kSmallLog, .needsRoot = kAnyUser,
                  .kind = "saved", .systemDescription = u"",
                  .file = "lines.txt", .content = Content::kNew, .mode = kFile | 0644,
                  .owner = Owner::kSaver, .group = Group::kSaver, .links = 1, .otherName = ""},
        SetUpCase{.name = "NoEarlierFile",
                  .arrange = [](Arrangement&) {},
                  .child = Unprivileged(), .bigLog = kSmallLog, .needsRoot = kAnyUser,
                  .kind = "saved", .systemDescription = u"",
                  .file = "lines.txt", .content = Content::kNew, .mode = kFile | 0644,
                  .owner = Owner::kSaver, .group = Group::kSaver, .links = 1, .otherName = ""},
        // The user may write the file but not add one beside it: a rewrite saves.
        SetUpCase{.name = "WritableFileInFolderWithoutWritePermission",
                  .arrange = [](Arrangement& s) {
                      s.working /= "closed";
                      // Open at first so that a test run without root can add the file; the folder
                      // is closed afterwards.
                      MakeFolder(s.working, 0755);
                      MakeFile(s.working / "lines.txt", kEarlierFile, 0666);
                      ::chmod(s.working.c_str(), 0555);
                  },
                  .child = Unprivileged(), .bigLog = kSmallLog, .needsRoot = kAnyUser,
                  .kind = "saved", .systemDescription = u"",
                  .file = "lines.txt", .content = Content::kNew, .mode = kFile | 0666,
                  .owner = Owner::kSaver, .group = Group::kSaver, .links = 1, .otherName = ""},
        SetUpCase{.name = "NoFileInFolderWithoutWritePermission",
                  .arrange = [](Arrangement& s) {
                      s.working /= "closed";
                      MakeFolder(s.working, 0555);
                  },
                  .child = Unprivileged(), .bigLog = kSmallLog, .needsRoot = kAnyUser,
                  .kind = "EFCreateError", .systemDescription = u"Permission denied",
                  .file = "", .content = Content::kNotChecked, .mode = 0,
                  .owner = Owner::kSaver, .group = Group::kSaver, .links = 0, .otherName = ""},
        // Like /tmp: anyone may add files, only owners may rename over theirs.
        SetUpCase{.name = "AnotherUsersWritableFileInStickyFolder",
                  .arrange = [](Arrangement& s) {
                      s.working /= "shared";
                      MakeFolder(s.working, 01777, Owner::kRoot, Group::kRoot);
                      // The sticky bit keeps the saver from renaming over root's file, so the new
                      // content has to go into the existing one, and the owner stays root.
                      MakeFile(s.working / "lines.txt", kEarlierFile, 0666, Owner::kRoot,
                               Group::kRoot);
                  },
                  .child = Unprivileged(), .bigLog = kSmallLog, .needsRoot = kRootOnly,
                  .kind = "saved", .systemDescription = u"",
                  .file = "lines.txt", .content = Content::kNew, .mode = kFile | 0666,
                  .owner = Owner::kRoot, .group = Group::kRoot, .links = 1, .otherName = ""},
        SetUpCase{.name = "OwnFileInStickyFolder",
                  .arrange = [](Arrangement& s) {
                      s.working /= "shared";
                      // Without root the folder stays with the test's user, and the expectations
                      // for the file are the same, so this case needs no root.
                      MakeFolder(s.working, 01777, Owner::kRoot, Group::kRoot);
                      // 0600 differs from the 0644 that a fresh file would get under the umask, so
                      // a lost mode is noticed.
                      MakeFile(s.working / "lines.txt", kEarlierFile, 0600);
                  },
                  .child = Unprivileged(), .bigLog = kSmallLog, .needsRoot = kAnyUser,
                  .kind = "saved", .systemDescription = u"",
                  .file = "lines.txt", .content = Content::kNew, .mode = kFile | 0600,
                  .owner = Owner::kSaver, .group = Group::kSaver, .links = 1, .otherName = ""},
        // root:users 664 in a folder the group may write: the group keeps the file.
        SetUpCase{.name = "GroupSharedFileSavedByAMember",
                  .arrange = [](Arrangement& s) {
                      s.working /= "team";
                      MakeFolder(s.working, 0775, Owner::kRoot, Group::kUsers);
                      // An unprivileged process cannot give a file to root, so finding root as
                      // owner afterwards means the existing file was written to, not replaced.
                      MakeFile(s.working / "lines.txt", kEarlierFile, 0664, Owner::kRoot,
                               Group::kUsers);
                  },
                  .child = MemberOfUsers(), .bigLog = kSmallLog, .needsRoot = kRootOnly,
                  .kind = "saved", .systemDescription = u"",
                  .file = "lines.txt", .content = Content::kNew, .mode = kFile | 0664,
                  .owner = Owner::kRoot, .group = Group::kUsers, .links = 1, .otherName = ""},
        SetUpCase{.name = "HardLink",
                  .arrange = [](Arrangement& s) {
                      EarlierFile(s);
                      fs::create_hard_link(s.working / "lines.txt", s.working / "other.txt");
                  },
                  .child = Unprivileged(), .bigLog = kSmallLog, .needsRoot = kAnyUser,
                  .kind = "saved", .systemDescription = u"",
                  .file = "lines.txt", .content = Content::kNew, .mode = kFile | 0644,
                  .owner = Owner::kSaver,
                  .group = Group::kSaver,
                  .links = 2,
                  .otherName = "other.txt"},
        SetUpCase{.name = "SymbolicLink",
                  .arrange = [](Arrangement& s) {
                      MakeFolder(s.working / "kept", 0755);
                      MakeFile(s.working / "kept/results.txt", kEarlierFile, 0604);
                      // The target is relative to the link's own folder. After the save,
                      // "kept/results.txt" must hold the new log with its 0604 mode.
                      fs::create_symlink("kept/results.txt", s.working / "lines.txt");
                  },
                  .child = Unprivileged(), .bigLog = kSmallLog, .needsRoot = kAnyUser,
                  .kind = "saved", .systemDescription = u"",
                  .file = "kept/results.txt", .content = Content::kNew, .mode = kFile | 0604,
                  .owner = Owner::kSaver, .group = Group::kSaver, .links = 1, .otherName = ""},
        // The temporary name (the target's and 14 characters) would be too long.
        SetUpCase{.name = "SymbolicLinkToA245CharacterName",
                  .arrange = [](Arrangement& s) {
                      // 245 and 14 make 259, over the 255 bytes that common Linux file systems
                      // allow for a name.
                      const std::string longName(245, 'r');
                      MakeFile(s.working / longName, kEarlierFile, 0644);
                      fs::create_symlink(longName, s.working / "lines.txt");
                  },
                  .child = Unprivileged(), .bigLog = kSmallLog, .needsRoot = kAnyUser,
                  .kind = "saved", .systemDescription = u"",
                  .file = std::string(245, 'r'), .content = Content::kNew, .mode = kFile | 0644,
                  .owner = Owner::kSaver, .group = Group::kSaver, .links = 1, .otherName = ""},
        SetUpCase{.name = "ReadOnlyFile",
                  .arrange = [](Arrangement& s) {
                      // The folder is writable, so a rename would get past the read-only mode; the
                      // case expects a refusal, as for a plain rewrite.
                      MakeFile(s.working / "lines.txt", kEarlierFile, 0444);
                  },
                  .child = Unprivileged(), .bigLog = kSmallLog, .needsRoot = kAnyUser,
                  .kind = "EFCreateError", .systemDescription = u"Permission denied",
                  .file = "lines.txt", .content = Content::kEarlier, .mode = kFile | 0444,
                  .owner = Owner::kSaver, .group = Group::kSaver, .links = 1, .otherName = ""},
        SetUpCase{.name = "PipeWithoutReader",
                  .arrange = [](Arrangement& s) {
                      // Opening a pipe for writing without blocking fails with ENXIO while nobody
                      // reads, which gives the text expected below; a blocking open would wait
                      // instead.
                      ASSERT_EQ(::mkfifo((s.working / "lines.txt").c_str(), 0600), 0);
                      Own(s.working / "lines.txt", Owner::kSaver, Group::kSaver);
                  },
                  .child = Unprivileged(), .bigLog = kSmallLog, .needsRoot = kAnyUser,
                  .kind = "EFCreateError", .systemDescription = u"No such device or address",
                  .file = "lines.txt", .content = Content::kNotChecked, .mode = kPipe | 0600,
                  .owner = Owner::kSaver, .group = Group::kSaver, .links = 1, .otherName = ""},
        SetUpCase{.name = "PipeWhoseReaderLeavesAfterThreeBytes",
                  .arrange = [](Arrangement& s) {
                      // Needs the big log: a short one would fit in the pipe's buffer and the save
                      // could finish before the reader left.
                      ASSERT_EQ(::mkfifo((s.working / "lines.txt").c_str(), 0600), 0);
                      Own(s.working / "lines.txt", Owner::kSaver, Group::kSaver);
                      StartPipeReader(s, s.working / "lines.txt",
                                      PipeReader::kTakesThreeBytesAndLeaves);
                  },
                  .child = Unprivileged(), .bigLog = kBig, .needsRoot = kAnyUser,
                  .kind = "EWriteError", .systemDescription = u"",
                  .file = "lines.txt", .content = Content::kNotChecked, .mode = kPipe | 0600,
                  .owner = Owner::kSaver, .group = Group::kSaver, .links = 1, .otherName = ""},
        SetUpCase{.name = "PipeWhoseReaderNeverReads",
                  .arrange = [](Arrangement& s) {
                      ASSERT_EQ(::mkfifo((s.working / "lines.txt").c_str(), 0600), 0);
                      Own(s.working / "lines.txt", Owner::kSaver, Group::kSaver);
                      // The pipe fills and nobody empties it. The case expects a write error, so
                      // the save has to give up by itself before the 25 seconds after which the
                      // child counts as frozen.
                      StartPipeReader(s, s.working / "lines.txt", PipeReader::kNeverReads);
                  },
                  .child = FrozenAfterHalfAMinute(), .bigLog = kBig, .needsRoot = kAnyUser,
                  .kind = "EWriteError", .systemDescription = u"",
                  .file = "lines.txt", .content = Content::kNotChecked, .mode = kPipe | 0600,
                  .owner = Owner::kSaver, .group = Group::kSaver, .links = 1, .otherName = ""},
        SetUpCase{.name = "FileSizeLimitWhileReplacing",
                  .arrange = EarlierFile,
                  .child = SizeLimit(4096), .bigLog = kBig, .needsRoot = kAnyUser,
                  .kind = "EWriteError", .systemDescription = u"",
                  .file = "lines.txt", .content = Content::kEarlier, .mode = kFile | 0644,
                  .owner = Owner::kSaver, .group = Group::kSaver, .links = 1, .otherName = ""},
        SetUpCase{.name = "FileSizeLimitWhileRewritingInPlace",
                  .arrange = [](Arrangement& s) {
                      EarlierFile(s);
                      // The second name rules out a rename, so the limit strikes while the shared
                      // file is being written; both names must hold the earlier bytes afterwards.
                      fs::create_hard_link(s.working / "lines.txt", s.working / "other.txt");
                  },
                  .child = SizeLimit(4096), .bigLog = kBig, .needsRoot = kAnyUser,
                  .kind = "EWriteError", .systemDescription = u"",
                  .file = "lines.txt", .content = Content::kEarlier, .mode = kFile | 0644,
                  .owner = Owner::kSaver,
                  .group = Group::kSaver,
                  .links = 2,
                  .otherName = "other.txt"},
        SetUpCase{.name = "FileSystemWithNoInodeLeft",
                  .arrange = [](Arrangement& s) {
                      MountSmallFileSystem(s, "size=256k,nr_inodes=16");
                      // Essential: without the mount, the filling below would run on the real file
                      // system that holds the temporary directory. The other two small file system
                      // cases return early for the same reason.
                      if (!s.why.empty()) return;
                      MakeFile(s.working / "lines.txt", kEarlierFile, 0644, Owner::kRoot,
                               Group::kRoot);
                      // Comes after the earlier file, which needs an inode itself. With none left,
                      // no temporary file can be created, yet the save is expected to succeed.
                      FillInodes(s.working);
                  },
                  .child = ChildSettings{}, .bigLog = kSmallLog, .needsRoot = kRootOnly,
                  .kind = "saved", .systemDescription = u"",
                  .file = "lines.txt", .content = Content::kNew, .mode = kFile | 0644,
                  .owner = Owner::kRoot, .group = Group::kRoot, .links = 1, .otherName = ""},
        SetUpCase{.name = "FullFileSystemNewLogFitsInTheEarliersBlocks",
                  .arrange = [](Arrangement& s) {
                      MountSmallFileSystem(s, "size=64k");
                      if (!s.why.empty()) return;
                      // Takes 4 of the 16 blocks of 4096 bytes in 64k, leaving the filler at most
                      // 12. The one-line log needs a single block, so it fits in the space the
                      // file already has.
                      MakeFile(s.working / "lines.txt", FourBlocksEarlier(), 0644, Owner::kRoot,
                               Group::kRoot);
                      FillBlocks(s.working);
                  },
                  .child = ChildSettings{}, .bigLog = kSmallLog, .needsRoot = kRootOnly,
                  .kind = "saved", .systemDescription = u"",
                  .file = "lines.txt", .content = Content::kNew, .mode = kFile | 0644,
                  .owner = Owner::kRoot, .group = Group::kRoot, .links = 1, .otherName = ""},
        SetUpCase{.name = "FullFileSystemNewLogTooLarge",
                  .arrange = [](Arrangement& s) {
                      MountSmallFileSystem(s, "size=64k");
                      if (!s.why.empty()) return;
                      // Here the log of 165,000 bytes exceeds the whole 65,536-byte file system,
                      // so no reuse of blocks can help, and the earlier content must still be
                      // there after the failure.
                      MakeFile(s.working / "lines.txt", kEarlierFile, 0644, Owner::kRoot,
                               Group::kRoot);
                      FillBlocks(s.working);
                  },
                  .child = ChildSettings{}, .bigLog = kBig, .needsRoot = kRootOnly,
                  .kind = "EWriteError", .systemDescription = u"",
                  .file = "lines.txt", .content = Content::kEarlier, .mode = kFile | 0644,
                  .owner = Owner::kRoot, .group = Group::kRoot, .links = 1, .otherName = ""},
        SetUpCase{.name = "WorkingFolderDeleted",
                  .arrange = [](Arrangement& s) {
                      s.working /= "gone";
                      MakeFolder(s.working, 0755);
                      // Entered before it is removed, since it could not be entered afterwards.
                      // Linux lets an empty current folder be removed; the process stays in it,
                      // but no file can be created there.
                      fs::current_path(s.working);
                      fs::remove(s.working);
                  },
                  .child = Unprivileged(), .bigLog = kSmallLog, .needsRoot = kAnyUser,
                  .kind = "EFCreateError", .systemDescription = u"No such file or directory",
                  .file = "", .content = Content::kNotChecked, .mode = 0,
                  .owner = Owner::kSaver, .group = Group::kSaver, .links = 0, .otherName = ""}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
