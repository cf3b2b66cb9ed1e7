// SPDX-License-Identifier: MIT
#pragma once

// The results log's file: "lines.txt" in the working directory, the log as UTF-8 after a
// byte-order mark.

#include <string_view>

namespace scoring {

inline constexpr std::u16string_view kLogFileName = u"lines.txt";

// Writes the UTF-8 byte-order mark and the log in UTF-8 to "lines.txt" in the current
// directory, replacing any earlier file as a whole (file_replace.h says how). The log is
// written as held (an unpaired surrogate as U+FFFD) but for its line breaks: a CR LF stays,
// and a line or paragraph separator (U+2028, U+2029: how the window's editor holds
// Shift+Enter and Enter) becomes CR LF, so the window's text is saved as it stands, with no
// CR LF copy made first. Throws EFCreateError when the file cannot be created or replaced,
// EWriteError when writing stops short; a failed save leaves an earlier file as it was.
// The log is never changed.
void SaveLog(std::u16string_view log);

}  // namespace scoring
