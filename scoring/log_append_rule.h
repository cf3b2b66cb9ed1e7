// SPDX-License-Identifier: MIT
#pragma once

// The append rule: how one more result line joins the results log. A log that is empty or
// ends with a line break gets the line and a CR LF after it; any other log (its end was
// edited by hand) gets a CR LF and then the line, and still ends without a break, as it did.
// The window's results log appends by this rule (ui/results_log_edit.h).
//
// A caller that holds a long log need not read it back whole, so the rule is split in two:
// a test of the log's end, and the text to insert there.

#include <string>
#include <string_view>

namespace scoring {

// Whether the next line goes straight after the log's text: the log is empty or ends with
// a line break. A break is CR LF, or a line or paragraph separator (U+2028, U+2029: how the
// window's editor holds Shift+Enter and Enter, and what the log's file writes as CR LF).
// Only the last two code units are read, so a caller may pass just the tail of a long log.
// A lone CR or LF at the end is not a line break here: every break the log gets is CR LF,
// and a stray one stays as it was.
bool LogIsEmptyOrEndsWithBreak(std::u16string_view log);

// The text to insert at the end of a log to add one line: line + CR LF when the log is
// empty or ends with a break, or else CR LF + line.
std::u16string LogAppendText(bool logIsEmptyOrEndsWithBreak, const std::u16string& line);

}  // namespace scoring
