// SPDX-License-Identifier: MIT
#pragma once

// The earlier content of a file that is rewritten in place, kept on a disk until the new
// content is wholly on the disk, so that a save killed half way leaves it whole somewhere.
// It goes beside the file as ".<name>.swim-points.<8 of 0-9a-z>.backup"; where that folder
// cannot take it, to the same name in the first of these that can, each surely the user's
// alone or a sticky folder where a file of 0600 is: the user's cache folder
// ($XDG_CACHE_HOME or ~/.cache, in "swim-points"), $XDG_RUNTIME_DIR, /var/tmp, /tmp. Each
// place is swept of the save's own stale temporary files at every rewrite, used or not.

#include <cstdint>
#include <string>

#include "temporary_file.h"

namespace logfile {

class Backup {
public:
    // Copies the first `length` bytes of `file` (all of it), flushed to the disk, its
    // folder's entry too. Returns 0, or the error number of the last place tried when no
    // place could take a copy (or no descriptor was left to write one).
    int make(int file, std::uint64_t length, const std::string& folder,
             const std::string& targetName);
    // Puts the whole earlier content back into `file`, whose first `touched` bytes a
    // rewrite changed, with its earlier length, flushed; only then is the backup removed.
    // False when that failed: the backup then stays where it is, for the user.
    bool restoreInto(int file, std::uint64_t touched);
    // The new content is in place and on the disk: the backup goes.
    void remove();
    // The backup stays for the user.
    void keep() { onDisk_.keep(); }
    // Its full path.
    std::string path() const;

private:
    int makeIn(int file, const std::string& folder, const std::string& targetName);

    std::uint64_t length_ = 0;
    TemporaryFile onDisk_;
};

}  // namespace logfile
