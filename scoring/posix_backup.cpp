// SPDX-License-Identifier: MIT
#include "posix_backup.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "posix_paths.h"
#include "posix_writing.h"

namespace scoring {
namespace {

constexpr mode_t kOwnerOnly = 0600;
constexpr mode_t kOwnerOnlyFolder = 0700;

// The program's folder in the user's cache folder, made if need be; empty where there is
// none that is surely the user's alone.
std::string CacheFolder() {
    std::string base;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/') {
        base = cache;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        base = JoinPath(home, ".cache");
    } else {
        return {};
    }
    const std::string folder = JoinPath(base, "swim-points");
    ::mkdir(base.c_str(), kOwnerOnlyFolder);
    ::mkdir(folder.c_str(), kOwnerOnlyFolder);
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid() || (status.st_mode & 022) != 0) {
        return {};
    }
    return folder;
}

}  // namespace

bool Backup::make(int file, std::uint64_t length, const std::string& folder,
                  const std::string& targetName) {
    length_ = length;
    if (makeOnDisk(file, folder, targetName)) return true;
    if (const std::string cache = CacheFolder(); !cache.empty()) {
        RemoveStaleTemporaryFiles(cache, targetName);
        if (makeOnDisk(file, cache, targetName)) return true;
    }
    return makeInMemory(file);
}

bool Backup::makeOnDisk(int file, const std::string& folder, const std::string& targetName) {
    // Its own until the save is done: readable by no one else, whoever may read the file.
    if (!onDisk_.create(folder, targetName, kOwnerOnly)) return false;
    if (CopySparseFile(file, onDisk_.fd(), length_) == 0 && onDisk_.flush() == 0 &&
        onDisk_.renameToBackup() == 0 && SyncDirectory(folder) == 0) {
        return true;
    }
    onDisk_.discard();
    return false;
}

bool Backup::makeInMemory(int file) {
    inMemory_ = Descriptor(::memfd_create("earlier lines", MFD_CLOEXEC));
    if (inMemory_.isOpen() && CopySparseFile(file, inMemory_.get(), length_) == 0) return true;
    inMemory_ = Descriptor();
    return false;
}

bool Backup::restoreInto(int file, std::uint64_t written) {
    // Only the overwritten part comes back: bytes beyond it were never touched.
    const bool back = CopyBytes(fd(), file, std::min(written, length_)) == 0 &&
                      ::ftruncate(file, static_cast<off_t>(length_)) == 0 && ::fsync(file) == 0;
    if (back) {
        remove();
    } else {
        onDisk_.keep();
    }
    return back;
}

void Backup::remove() {
    onDisk_.discard();
    inMemory_ = Descriptor();
}

}  // namespace scoring
