// SPDX-License-Identifier: MIT
#pragma once

// Reading and writing whole contents through Windows handles. Each returns true, or false
// with the system's error left for GetLastError.

#include <cstdint>
#include <string_view>

#include <windows.h>

#include "logfile/log_file.h"

namespace logfile {

// Writes all of `bytes` from the file pointer on.
bool WriteAll(HANDLE file, std::string_view bytes);

// The whole content, from the file pointer on.
bool WriteContent(HANDLE file, const FileContent& content);

bool SeekTo(HANDLE file, std::uint64_t offset);

// The file's length.
bool LengthOf(HANDLE file, std::uint64_t& length);

// Copies the first `length` bytes of `from` to `to`, from the start of both.
bool CopyBytes(HANDLE from, HANDLE to, std::uint64_t length);

}  // namespace logfile
