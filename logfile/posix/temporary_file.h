// SPDX-License-Identifier: MIT
#pragma once

// The files a save makes beside the one it saves on Linux, named so that no other program
// makes them:
//     .<name>.swim-points.<8 of 0-9a-z>.tmp     the new content, until it is renamed over
//                                               the target, or the earlier content, until
//     .<name>.swim-points.<8 of 0-9a-z>.backup  it is renamed to a backup.
// A flock lock, held while the save that made it lives, tells a live save's file from one a
// killed save left: the sweep removes only those whose lock is free.

#include <string>

#include <sys/types.h>

#include "descriptor.h"

namespace logfile {

// The mode of a file that holds a copy of the log before it has the target's rights: its
// owner's alone, whoever may read the target.
inline constexpr mode_t kOwnerOnly = 0600;

class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() { discard(); }

    // Creates a new, empty file in `folder` with the permission bits `mode` (less the
    // umask), locked where the file system has locks. False (errno set) when none can be
    // made: no inode left, a name too long, a folder not writable.
    bool create(const std::string& folder, const std::string& targetName, mode_t mode);

    int fd() const { return fd_.get(); }

    // Flushes it to the disk. Returns 0 or the error number.
    int flush();
    // Renames it over `target` (after flush). Returns 0 or the error number.
    int renameOver(const std::string& target);
    // Gives it its backup name (after flush); it is no longer removed when discarded.
    // Returns 0 or the error number.
    int renameToBackup();
    const std::string& path() const { return path_; }

    // Leaves it where it is when it goes out of scope.
    void keep() { kept_ = true; }
    // Removes it, unless it was renamed over the target or kept.
    void discard();

private:
    bool nameStillNamesFile() const;

    std::string path_;
    Descriptor fd_;
    bool kept_ = false;
};

// Removes what killed saves left in `folder`: only temporary files of `targetName`,
// regular files of the saver's whose lock is free. Backups are the user's and stay. Where
// the file system has no locks, a dead save's file cannot be told from a live one's: none
// is removed.
void RemoveStaleTemporaryFiles(const std::string& folder, const std::string& targetName);

}  // namespace logfile
