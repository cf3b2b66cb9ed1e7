// SPDX-License-Identifier: MIT
#pragma once

// Paths as the POSIX file code of a save needs them.

#include <string>

namespace scoring {

// The working folder as a full path, also when it has been removed; empty when unknown.
std::string CurrentDirectory();

std::string JoinPath(const std::string& directory, const std::string& name);
std::string DirectoryOf(const std::string& path);
std::string BaseNameOf(const std::string& path);

// Follows `path` through symbolic links to the file they lead to (which may not exist
// yet). Returns 0, or the error number that stopped it.
int FollowSymbolicLinks(std::string path, std::string& target);

}  // namespace scoring
