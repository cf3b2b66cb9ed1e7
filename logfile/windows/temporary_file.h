// SPDX-License-Identifier: MIT
#pragma once

// The files a save makes beside the one it saves on Windows, named as on Linux
// (".<name>.swim-points.<8 of 0-9a-z>.tmp", then ".backup" for one that keeps the earlier
// content). Windows has no advisory locks: a file is held open, sharing only its deletion,
// while the save that made it lives, and the sweep removes only those that no one has open.
// Names are compared without case, as Windows compares them. A replace moves the earlier
// file out of the way to a backup name of its own (UnusedBackupName).

#include <string>

#include <windows.h>

#include "handle.h"

namespace logfile {

class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() { discard(); }

    // Creates a new, empty file in `folder` (empty: the current one). Other programs may
    // rename or delete it only while it is not open, which keeps it from another save's
    // sweep. False (GetLastError set) when none can be made.
    bool create(const std::wstring& folder, const std::wstring& targetName);

    HANDLE get() const { return file_.get(); }
    const std::wstring& path() const { return path_; }

    bool flush() { return ::FlushFileBuffers(file_.get()) != FALSE; }
    // Closes it, for a call that opens it by name; it is still removed when discarded.
    bool close() { return file_.close(); }
    // Gives it its backup name (after flush), open as it is; it is no longer removed when
    // discarded. False (GetLastError set) when the rename failed.
    bool renameToBackup();

    // Leaves it where it is when it goes out of scope: it took the target's name.
    void keep() { kept_ = true; }
    // Removes it, unless it was kept.
    void discard();

private:
    std::wstring path_;
    Handle file_;
    bool created_ = false;
    bool kept_ = false;
};

// A backup name in `folder` that no file has, for the earlier file that a replace moves
// out of the way.
std::wstring UnusedBackupName(const std::wstring& folder, const std::wstring& targetName);

// Removes what killed saves left in `folder`: only temporary files of `targetName`, ours by
// name (and, where the target is there, the ".<name>.<8 of 0-9a-z>.tmp" of earlier
// versions), regular files that no one has open. Backups are the user's and stay.
void RemoveStaleTemporaryFiles(const std::wstring& folder, const std::wstring& targetName);

}  // namespace logfile
