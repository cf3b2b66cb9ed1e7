// SPDX-License-Identifier: MIT
#pragma once

// The results log's file: "lines.txt" in the working directory, the log as UTF-8 after a
// byte-order mark.

#include <string_view>

namespace scoring {

inline constexpr std::u16string_view kLogFileName = u"lines.txt";

// Writes the UTF-8 byte-order mark and the log in UTF-8, exactly as held (an unpaired
// surrogate as U+FFFD), to "lines.txt" in the current directory, replacing any earlier
// file as a whole (file_replace.h says how). Throws EFCreateError when the file cannot be
// created or replaced, EWriteError when writing stops short; a failed save leaves an
// earlier file as it was. The log is never changed.
void SaveLog(std::u16string_view log);

}  // namespace scoring
