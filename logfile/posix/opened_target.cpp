// SPDX-License-Identifier: MIT
#include "opened_target.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "paths.h"

namespace logfile {
namespace {

// Another save may rename a new file over the name while this one waits for its lock:
// the new file is opened and locked in turn, this many times at most.
constexpr int kMostReopens = 20;
constexpr mode_t kNewFileMode = 0666;
// How long a save waits for another's lock: long enough for another save of a large log to
// finish, short enough that a window whose save waits for a file someone keeps locked
// answers again soon.
constexpr auto kLongestLockWait = std::chrono::seconds(5);
constexpr auto kLockPause = std::chrono::milliseconds(10);

// Takes the exclusive lock on the open file, waiting a few seconds at most. True when it
// holds the lock or the file system has no locks (ENOLCK, EINVAL, ENOSYS: the save goes on
// without one); false when another save holds it still.
bool LockForSave(int fd) {
    const auto giveUp = std::chrono::steady_clock::now() + kLongestLockWait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return true;
        if (std::chrono::steady_clock::now() >= giveUp) return false;
        std::this_thread::sleep_for(kLockPause);
    }
}

// Opens the name, links followed by the kernel. Returns 0 or the error number; target.fd
// stays closed where nothing is there.
int OpenName(const std::string& name, OpenedTarget& target) {
    struct stat found {};
    const bool isFile = ::stat(name.c_str(), &found) != 0 || S_ISREG(found.st_mode);
    const int access = isFile ? O_RDWR : O_WRONLY | O_NONBLOCK;
    target.fd = Descriptor(::open(name.c_str(), access | O_CLOEXEC | O_NOCTTY));
    if (target.fd.isOpen()) return 0;
    if (errno != ENOENT) return errno;
    // A link that leads nowhere: the kernel let the open follow it (a protected link would
    // have been refused), and the save makes its file as it makes one where there is none,
    // by a temporary file renamed into place, so that no empty file is ever left there.
    return 0;
}

}  // namespace

int OpenSaveTarget(const std::string& name, OpenedTarget& target) {
    for (int reopen = 0; reopen <= kMostReopens; ++reopen) {
        target = OpenedTarget{};
        if (const int error = OpenName(name, target); error != 0) return error;
        if (const int error = FollowSymbolicLinks(name, target.path); error != 0) return error;
        target.folder = DirectoryOf(target.path);
        target.name = BaseNameOf(target.path);
        if (!target.fd.isOpen()) return 0;  // nothing there yet

        if (!LockForSave(target.fd.get())) return EWOULDBLOCK;
        struct stat named {};
        if (::fstat(target.fd.get(), &target.status) != 0) return errno;
        if (::stat(name.c_str(), &named) != 0 || !SameFile(named, target.status)) continue;
        struct stat atPath {};
        target.pathLeadsToFile =
            ::stat(target.path.c_str(), &atPath) == 0 && SameFile(atPath, target.status);
        target.exists = true;
        if (target.isRegularFile()) {
            const int flags = ::fcntl(target.fd.get(), F_GETFL);
            if (flags < 0 || ::fcntl(target.fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
                return errno;
            }
        }
        return 0;
    }
    return EWOULDBLOCK;
}

int CreateSaveTarget(OpenedTarget& target) {
    target.fd = Descriptor(::open(target.path.c_str(),
                                  O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, kNewFileMode));
    if (!target.fd.isOpen() || ::fstat(target.fd.get(), &target.status) != 0) return errno;
    target.exists = true;
    target.createdBySave = true;
    return 0;
}

void RemoveIfCreated(OpenedTarget& target) {
    if (target.createdBySave) ::unlink(target.path.c_str());
}

// In a sticky folder (mode 1777, like /tmp) only the owner of the file or of the folder, or
// a privileged user, may rename over another user's file.
bool FolderLetsUserRename(const OpenedTarget& target) {
    if (!target.pathLeadsToFile) return false;
    if (::faccessat(AT_FDCWD, target.folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
    struct stat folder {};
    if (::stat(target.folder.c_str(), &folder) != 0) return false;
    const uid_t user = ::geteuid();
    return (folder.st_mode & S_ISVTX) == 0 || !target.exists || user == 0 ||
           target.status.st_uid == user || folder.st_uid == user;
}

}  // namespace logfile
