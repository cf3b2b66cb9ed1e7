// SPDX-License-Identifier: MIT
#pragma once

// Writing and copying bytes on POSIX. Each returns 0 or the error number that stopped it.

#include <cstdint>
#include <string>

#include <sys/types.h>

#include "logfile/log_file.h"

namespace logfile {

// The whole content at the descriptor's offset, encoded a slice at a time, counting the
// bytes stored in `written`. A pipe or device opened without blocking may make the save wait
// for room, but only a while: where nothing goes in for some seconds, ETIMEDOUT.
int WriteContent(int fd, const FileContent& content, std::uint64_t& written);

// The whole content over the file from its start, then the file cut to the bytes written
// and flushed to the disk. Earlier bytes beyond a write that stopped short stay.
int RewriteFromStart(int fd, const FileContent& content, std::uint64_t& written);

// All of `from` (its data; its holes stay holes where `to` can keep them) into the empty
// file `to`, which ends up the same length.
int CopySparseFile(int from, int to, std::uint64_t length);

// Puts the earlier content `from` (a backup, `length` bytes) back into `to`, which a
// rewrite changed in its first `touched` bytes and may have cut short: every byte of the
// earlier file, its holes as zeros, and its length. Returns 0 or the error number.
int RestoreSparseFile(int from, int to, std::uint64_t length, std::uint64_t touched);

// Flushes a directory's entries to the disk. Where the directory cannot be read (the user
// may change it but not list it) or its file system cannot flush a directory alone (EINVAL),
// the whole file system of `fileInIt` is flushed instead. Returns 0 or the error number:
// never a flush skipped in silence.
int SyncDirectory(const std::string& directory, int fileInIt);

}  // namespace logfile
