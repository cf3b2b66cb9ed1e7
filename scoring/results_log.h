#pragma once

// The results log: one line per calculation, "points|event|person", CR LF line breaks,
// and its file "lines.txt" (UTF-8 with a byte-order mark) in the working directory.

#include <string>

namespace scoring {

inline constexpr char16_t kLogLineBreak[] = u"\r\n";

std::u16string ResultLine(const std::u16string& pointsText, const std::u16string& eventLabel,
                          const std::u16string& personLabel);

// The text to insert at the end of a log to add one line, told only whether the log is
// empty or ends with a line break: callers need not read the whole log back.
std::u16string LogAppendText(bool logIsEmptyOrEndsWithBreak, const std::u16string& line);

void AppendLogLine(std::u16string& log, const std::u16string& line);

// Writes the byte-order mark and the log to "lines.txt" in the current directory.
// Throws EFCreateError or EWriteError; a failed save leaves an earlier file as it was.
void SaveLog(const std::u16string& log);

}  // namespace scoring
