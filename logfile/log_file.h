// SPDX-License-Identifier: MIT
#pragma once

// The results log's file: "lines.txt" in the working directory, the log as UTF-8 after a
// byte-order mark. Each system's save_log.cpp (posix/, windows/) says how a save goes.

#include <string_view>

#include "scoring/utf8.h"

namespace logfile {

inline constexpr std::u16string_view kLogFileName = u"lines.txt";

// Writes the UTF-8 byte-order mark and the log in UTF-8 to "lines.txt" in the current
// directory, replacing any earlier file as a whole. The log is written as held (an unpaired
// surrogate as U+FFFD) but for its line breaks: a CR LF stays, and a line or paragraph
// separator (U+2028, U+2029: how the window's editor holds Shift+Enter and Enter) becomes
// CR LF, so the window's text is saved as it stands, with no CR LF copy made first.
//
// Either the new content is wholly in place, or an earlier file is left byte for byte as it
// was and nothing else is left behind. Where the name is a symbolic link, the file it points
// to is replaced and the link stays; a replaced file keeps its permission bits. Throws
// EFCreateError (message with the current directory joined with "lines.txt" and the
// system's description) when the file cannot be created or replaced, EWriteError when
// writing stops short. The log is never changed.
void SaveLog(std::u16string_view log);

// A file's bytes: `head` as it is, then `text` in UTF-8 (scoring/utf8.h), encoded while it
// is written, its Unicode separators as `separators` says.
struct FileContent {
    std::string_view head;
    std::u16string_view text;
    scoring::SeparatorsAs separators = scoring::SeparatorsAs::kThemselves;
};

// The bytes SaveLog writes for `log`.
inline FileContent LogFileContent(std::u16string_view log) {
    return {.head = "\xEF\xBB\xBF",  // the UTF-8 byte-order mark
            .text = log,
            .separators = scoring::SeparatorsAs::kCrLf};
}

}  // namespace logfile
