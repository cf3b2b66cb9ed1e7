// SPDX-License-Identifier: MIT
#pragma once

// What a save finds where the name "lines.txt" leads, opened and locked for the save.

#include <string>

#include <sys/stat.h>

#include "descriptor.h"

namespace logfile {

struct OpenedTarget {
    std::string path;    // the file itself: links followed
    std::string folder;  // the folder that holds it
    std::string name;    // its own name there
    bool exists = false;
    bool createdBySave = false;   // there was none: a failed save takes it away again
    bool pathLeadsToFile = true;  // false when the links changed while the save looked
    struct stat status {};        // when it exists
    Descriptor fd;                // when it exists: read and write for a file, write for the rest

    bool isRegularFile() const { return S_ISREG(status.st_mode); }
};

// Opens what `name` leads to as an open of the name would (the kernel's rules for links
// included), and takes the save's lock on it, waiting for another save to finish. A pipe or
// device is opened without blocking: a pipe with no reader fails at once (ENXIO). A link
// that leads nowhere is followed as an open would follow it, to the name where the save
// then makes its file; nothing is made here. Returns 0,
// or the error number that stopped it (EWOULDBLOCK: another save keeps the file locked).
int OpenSaveTarget(const std::string& name, OpenedTarget& target);

// Makes the target file, which did not exist, readable and writable by all less the umask.
// Returns 0 or the error number.
int CreateSaveTarget(OpenedTarget& target);

// Takes away the file the save made, after it failed.
void RemoveIfCreated(OpenedTarget& target);

// Whether the saver may add a file to the target's folder and rename it over the target.
bool FolderLetsUserRename(const OpenedTarget& target);

}  // namespace logfile
