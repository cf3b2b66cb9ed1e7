// SPDX-License-Identifier: MIT
#pragma once

// The earlier content of a file that is rewritten in place, kept until the new content is
// wholly on the disk, so that a save killed half way leaves it whole somewhere. It goes
// beside the file as ".<name>.swim-points.<8 of 0-9a-z>.backup"; where the folder takes no
// new file, to the same name in the user's cache folder ($XDG_CACHE_HOME or ~/.cache, in
// "swim-points"); where neither can hold it, to memory, which puts it back after a failed
// write but does not outlive the process.

#include <cstdint>
#include <string>

#include "posix_descriptor.h"
#include "posix_temporary_file.h"

namespace scoring {

class Backup {
public:
    // Copies the first `length` bytes of `file` (all of it), flushed to the disk. False
    // when no copy could be made anywhere.
    bool make(int file, std::uint64_t length, const std::string& folder,
              const std::string& targetName);
    // Puts back the first `written` bytes of `file` and its earlier length, flushed. False
    // when that failed: the backup then stays where it is, for the user.
    bool restoreInto(int file, std::uint64_t written);
    // The new content is in place: the backup goes.
    void remove();

private:
    bool makeOnDisk(int file, const std::string& folder, const std::string& targetName);
    bool makeInMemory(int file);
    int fd() const { return onDisk_.isCreated() ? onDisk_.fd() : inMemory_.get(); }

    std::uint64_t length_ = 0;
    TemporaryFile onDisk_;
    Descriptor inMemory_;
};

}  // namespace scoring
