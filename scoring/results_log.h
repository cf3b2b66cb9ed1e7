// SPDX-License-Identifier: MIT
#pragma once

// The results log: one line per calculation, "points|event|person", CR LF line breaks,
// and its file "lines.txt" (UTF-8 with a byte-order mark) in the working directory.
//
// The log text itself lives in the window; the core builds the lines, decides how a line
// is appended, and writes the file. It keeps nothing between calls.

#include <string>
#include <string_view>

namespace scoring {

inline constexpr std::u16string_view kLogLineBreak = u"\r\n";
inline constexpr std::u16string_view kLogFileName = u"lines.txt";

// pointsText, "|", eventLabel, "|", personLabel: nothing quoted or escaped, no spaces,
// nothing after the person.
std::u16string ResultLine(const std::u16string& pointsText, const std::u16string& eventLabel,
                          const std::u16string& personLabel);

// Whether the next line goes straight after the log's text: the log is empty or ends with
// CR LF. Only the last two code units are read, so a caller may pass just the tail of a
// long log. A lone CR or LF at the end is not a line break here: every break in the log
// is CR LF (the window stores its breaks that way), and a stray one stays as it was.
bool LogIsEmptyOrEndsWithBreak(std::u16string_view log);

// The text to insert at the end of a log to add one line, told only whether the log is
// empty or ends with a line break: line + CR LF, or else CR LF + line (the log then still
// ends without a break, as the hand-edited text before it did). Callers need not read the
// whole log back.
std::u16string LogAppendText(bool logIsEmptyOrEndsWithBreak, const std::u16string& line);

// Appends one line to the log by the rule above.
void AppendLogLine(std::u16string& log, const std::u16string& line);

// Writes the byte-order mark and the log, as UTF-8, to "lines.txt" in the current
// directory, replacing any earlier file as a whole. Throws EFCreateError when the file
// cannot be created or replaced, EWriteError when writing stops short; a failed save
// leaves an earlier file as it was. The log is never changed.
void SaveLog(const std::u16string& log);

}  // namespace scoring
