// SPDX-License-Identifier: MIT
#include "temporary_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "paths.h"

namespace logfile {
namespace {

constexpr int kNameAttempts = 100;
constexpr std::string_view kNameMark = ".swim-points.";
constexpr std::string_view kNameCharacters = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kNameRandomLength = 8;
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::string_view kBackupEnd = ".backup";

// Of a long target name only its start goes into the names, so that they stay within the
// 255 bytes a file name may have; cut between two UTF-8 characters.
constexpr std::size_t kMostTargetNameBytes = 200;

std::string NameStart(const std::string& targetName) {
    std::size_t kept = std::min(targetName.size(), kMostTargetNameBytes);
    while (kept < targetName.size() && kept > 0 &&
           (static_cast<unsigned char>(targetName[kept]) & 0xC0) == 0x80) {
        --kept;
    }
    return "." + targetName.substr(0, kept) + std::string(kNameMark);
}

bool IsTemporaryName(std::string_view entry, const std::string& targetName) {
    const std::string start = NameStart(targetName);
    if (!entry.starts_with(start) || !entry.ends_with(kTemporaryEnd)) return false;
    entry.remove_prefix(start.size());
    entry.remove_suffix(kTemporaryEnd.size());
    return entry.size() == kNameRandomLength &&
           entry.find_first_not_of(kNameCharacters) == std::string_view::npos;
}

}  // namespace

bool TemporaryFile::create(const std::string& folder, const std::string& targetName, mode_t mode) {
    // Names need only differ, not be secret (O_EXCL refuses any that exists), and this
    // source cannot throw where a system one could.
    std::minstd_rand randomSource(static_cast<std::minstd_rand::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid()));
    std::uniform_int_distribution<std::size_t> pick(0, kNameCharacters.size() - 1);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = NameStart(targetName);
        for (std::size_t i = 0; i < kNameRandomLength; ++i) {
            name += kNameCharacters[pick(randomSource)];
        }
        name += kTemporaryEnd;
        path_ = JoinPath(folder, name);
        // Read and write: a save that cannot finish here takes its bytes back out.
        fd_ = Descriptor(
            ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
        if (!fd_.isOpen()) {
            if (errno == EEXIST) continue;
            return false;
        }
        const int lockError = ::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (lockError != 0 && lockError != EWOULDBLOCK) return true;  // no locks, no sweeps
        if (lockError == 0 && nameStillNamesFile()) return true;
        // Another save's sweep took it for stale in the moment before the lock.
        fd_.close();
    }
    errno = EEXIST;
    return false;
}

int TemporaryFile::flush() {
    // Closing a duplicate reports what closing the file would (some file systems report a
    // failed write only then), while the file stays open and locked.
    Descriptor duplicate(::dup(fd_.get()));
    if (!duplicate.isOpen() || ::fsync(fd_.get()) != 0 || duplicate.close() != 0) return errno;
    return 0;
}

int TemporaryFile::renameOver(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
    kept_ = true;
    return 0;
}

int TemporaryFile::renameToBackup() {
    const std::string backup =
        path_.substr(0, path_.size() - kTemporaryEnd.size()) + std::string(kBackupEnd);
    if (::rename(path_.c_str(), backup.c_str()) != 0) return errno;
    path_ = backup;
    return 0;
}

void TemporaryFile::discard() {
    if (fd_.isOpen() && !kept_) ::unlink(path_.c_str());
    fd_ = Descriptor();
}

bool TemporaryFile::nameStillNamesFile() const {
    struct stat named {};
    struct stat opened {};
    return ::lstat(path_.c_str(), &named) == 0 && ::fstat(fd_.get(), &opened) == 0 &&
           SameFile(named, opened);
}

void RemoveStaleTemporaryFiles(const std::string& folder, const std::string& targetName) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    const int folderFd = ::dirfd(listing);
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTemporaryName(entry->d_name, targetName)) continue;
        const Descriptor file(::openat(folderFd, entry->d_name,
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat opened {};
        if (!file.isOpen() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            opened.st_uid != user || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        // Only if the name still names the file whose lock is held.
        struct stat named {};
        if (::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(named, opened)) {
            ::unlinkat(folderFd, entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

}  // namespace logfile
