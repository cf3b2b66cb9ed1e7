// SPDX-License-Identifier: MIT
#pragma once

// The save decision: how a save puts the new content of "lines.txt" in place.
//
// Replacing makes a new file, writes and flushes it beside the target and gives it the
// target's name in one step, which the system does atomically: a reader never sees a
// half-written file, and a power cut leaves the earlier file or the new one. But a new file
// has one name, the saver as its owner, and needs a folder the saver may add files to.
// Rewriting in place keeps the file itself; the file code keeps the earlier bytes and puts
// them back when writing stops short. A device or a pipe is written into: it has no
// earlier content to keep and must never be replaced by a regular file.
//
// So a save replaces wherever that loses nothing a rewrite in place keeps. Some facts are
// known only by trying: whether a temporary file can be made beside the target, given the
// target's owner and group, its ACL and extended attributes, and then take the whole content
// and be renamed over it (a full disk, a refused rename). The file code of each system
// gathers the facts it has, asks ChooseSaveMethod, tries where that says replace, and asks
// again with what the trying found.

#include <cstdint>

namespace logfile {

// What a save finds where the name leads, before it writes anything.
struct SaveFacts {
    bool exists = false;
    bool isRegularFile = true;           // on a disk, not a device or a pipe
    bool nameIsLink = false;             // the name itself is a link the system does not follow
    std::uint64_t linkCount = 1;         // names the file has
    bool folderLetsSaverReplace = true;  // may add a file there and rename it over the target
    bool temporaryFileMade = true;       // a new file beside it could be made
    bool newFileKeepsOwner = true;       // a new file would have the target's owner
    bool newFileKeepsAttributes = true;  // and its ACL and extended attributes
    bool newFileTookContent = true;      // it held the whole content and took the name
};

enum class SaveMethod { kReplace, kRewriteInPlace, kWriteInto };

SaveMethod ChooseSaveMethod(const SaveFacts& facts);

}  // namespace logfile
