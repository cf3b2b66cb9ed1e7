// SPDX-License-Identifier: MIT
#include "backup.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "descriptor.h"
#include "paths.h"
#include "writing.h"

namespace logfile {
namespace {

constexpr mode_t kOwnerOnlyFolder = 0700;

// Makes `folder` where it is missing; a folder made here is flushed into its parent, so
// that a backup in it outlives a power loss. False where it is not there afterwards.
bool MadeOrThere(const std::string& folder) {
    if (::mkdir(folder.c_str(), kOwnerOnlyFolder) != 0) return errno == EEXIST;
    const std::string parent = DirectoryOf(folder);
    const Descriptor parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return parentFd.isOpen() && SyncDirectory(parent, parentFd.get()) == 0;
}

// A folder surely the user's alone: theirs, and no one else may change it.
bool IsUsersOwn(const std::string& folder) {
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 022) == 0;
}

// A folder where a file of 0600 is the user's alone: their own, or a shared one whose
// sticky bit keeps others from renaming or removing it.
bool KeepsFilesPrivate(const std::string& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    if ((status.st_mode & 022) == 0) return status.st_uid == ::geteuid() || status.st_uid == 0;
    return (status.st_mode & S_ISVTX) != 0;
}

std::string AbsolutePathFrom(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value == '/' ? std::string(value) : std::string();
}

// The program's folder in the user's cache folder; empty where the variables name none.
std::string CacheFolderPath() {
    std::string base = AbsolutePathFrom("XDG_CACHE_HOME");
    if (base.empty()) {
        const std::string home = AbsolutePathFrom("HOME");
        if (home.empty()) return {};
        base = JoinPath(home, ".cache");
    }
    return JoinPath(base, "swim-points");
}

// The program's folder in the user's cache folder, made if need be; empty where there is
// none that is surely the user's alone.
std::string CacheFolder() {
    std::string folder = CacheFolderPath();
    if (folder.empty() || !MadeOrThere(DirectoryOf(folder)) || !MadeOrThere(folder) ||
        !IsUsersOwn(folder)) {
        return {};
    }
    return folder;
}

// Where a backup may go when the file's own folder cannot take it, in the order tried.
std::vector<std::string> OtherPlaces() {
    std::vector<std::string> places;
    if (std::string cache = CacheFolder(); !cache.empty()) places.push_back(std::move(cache));
    if (std::string runtime = AbsolutePathFrom("XDG_RUNTIME_DIR");
        !runtime.empty() && IsUsersOwn(runtime)) {
        places.push_back(std::move(runtime));
    }
    for (const char* shared : {"/var/tmp", "/tmp"}) {
        if (KeepsFilesPrivate(shared)) places.emplace_back(shared);
    }
    return places;
}

bool NoDescriptorLeft(int error) { return error == EMFILE || error == ENFILE; }

}  // namespace

int Backup::make(int file, std::uint64_t length, const std::string& folder,
                 const std::string& targetName) {
    length_ = length;
    // What killed saves left anywhere a backup may go is swept, used this time or not:
    // each can be a whole copy of the log.
    for (const std::string& place : {CacheFolderPath(), AbsolutePathFrom("XDG_RUNTIME_DIR"),
                                     std::string("/var/tmp"), std::string("/tmp")}) {
        if (!place.empty()) RemoveStaleTemporaryFiles(place, targetName);
    }
    int error = makeIn(file, folder, targetName);
    if (error == 0 || NoDescriptorLeft(error)) return error;
    for (const std::string& place : OtherPlaces()) {
        error = makeIn(file, place, targetName);
        if (error == 0 || NoDescriptorLeft(error)) return error;
    }
    return error;
}

int Backup::makeIn(int file, const std::string& folder, const std::string& targetName) {
    // Its own until the save is done: readable by no one else, whoever may read the file.
    if (!onDisk_.create(folder, targetName, kOwnerOnly)) return errno;
    int error = CopySparseFile(file, onDisk_.fd(), length_);
    if (error == 0) error = onDisk_.flush();
    if (error == 0) error = onDisk_.renameToBackup();
    if (error == 0) error = SyncDirectory(folder, onDisk_.fd());
    if (error != 0) onDisk_.discard();
    return error;
}

bool Backup::restoreInto(int file, std::uint64_t touched) {
    const bool back =
        RestoreSparseFile(onDisk_.fd(), file, length_, touched) == 0 && ::fsync(file) == 0;
    if (back) {
        remove();
    } else {
        keep();
    }
    return back;
}

void Backup::remove() { onDisk_.discard(); }

std::string Backup::path() const {
    std::string path = onDisk_.path();
    if (path.starts_with("./")) path.erase(0, 2);
    return path.starts_with('/') ? path : JoinPath(CurrentDirectory(), path);
}

}  // namespace logfile
