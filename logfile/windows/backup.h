// SPDX-License-Identifier: MIT
#pragma once

// The earlier content of a file that is rewritten in place, kept on a disk until the new
// content is wholly there, so that a save killed half way leaves it whole somewhere. It goes
// beside the file as ".<name>.swim-points.<8 of 0-9a-z>.backup"; where that folder takes no
// new file, to the same name in "%LOCALAPPDATA%\swim-points", else in the folder for
// temporary files (%TEMP%). Where none can hold it, there is no backup, and the save must
// not write.

#include <cstdint>
#include <string>

#include <windows.h>

#include "temporary_file.h"

namespace logfile {

class Backup {
public:
    // Copies all of `file`, flushed to the disk. False (GetLastError set, from the last
    // place tried) when no copy could be made anywhere.
    bool make(HANDLE file, const std::wstring& folder, const std::wstring& targetName);
    // Puts back the whole earlier content of `file`, its length as it was, flushed, and
    // then removes the backup. False when that failed: the backup then stays, for the user.
    bool restoreInto(HANDLE file);
    // The new content is in place and flushed: the backup goes.
    void remove();
    const std::wstring& path() const { return onDisk_.path(); }

private:
    bool makeIn(HANDLE file, const std::wstring& folder, const std::wstring& targetName);

    std::uint64_t length_ = 0;
    bool made_ = false;
    TemporaryFile onDisk_;
};

}  // namespace logfile
