// SPDX-License-Identifier: MIT
#pragma once

// Writing and copying bytes on POSIX. Each returns 0 or the error number that stopped it.

#include <cstdint>
#include <string>

#include <sys/types.h>

#include "file_replace.h"

namespace scoring {

// The whole content at the descriptor's offset, encoded a slice at a time, counting the
// bytes stored in `written`. A pipe or device opened without blocking may make the save wait
// for room, but only a while: where nothing goes in for some seconds, ETIMEDOUT.
int WriteContent(int fd, const FileContent& content, std::uint64_t& written);

// The whole content over the file from its start, then the file cut to the bytes written
// and flushed to the disk. Earlier bytes beyond a write that stopped short stay.
int RewriteFromStart(int fd, const FileContent& content, std::uint64_t& written);

// The first `length` bytes of `from` to the same places in `to`, holes included as zeros.
int CopyBytes(int from, int to, std::uint64_t length);

// All of `from` (its data; its holes stay holes where `to` can keep them) into the empty
// file `to`, which ends up the same length.
int CopySparseFile(int from, int to, std::uint64_t length);

// Flushes a directory's entries to the disk. File systems that cannot do that for a
// directory (EINVAL), or a directory the user may change but not read, are let be.
int SyncDirectory(const std::string& directory);

}  // namespace scoring
