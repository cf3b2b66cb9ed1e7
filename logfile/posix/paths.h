// SPDX-License-Identifier: MIT
#pragma once

// Paths as the save needs them on Linux, and whether two of them name one file.

#include <string>

#include <sys/stat.h>

namespace logfile {

// The working folder as a full path, also when it has been removed; empty when unknown.
std::string CurrentDirectory();

std::string JoinPath(const std::string& directory, const std::string& name);
std::string DirectoryOf(const std::string& path);
std::string BaseNameOf(const std::string& path);

// Follows `path` through symbolic links to the file they lead to (which may not exist
// yet). Returns 0, or the error number that stopped it.
int FollowSymbolicLinks(std::string path, std::string& target);

// Whether two statuses are of one file (under two names, or a name and an open file).
inline bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace logfile
