// SPDX-License-Identifier: MIT
#pragma once

// The results log lives in a QPlainTextEdit, which keeps paragraphs (U+2029 between
// blocks; Enter) and line separators (U+2028; Shift+Enter) instead of CR and LF. These
// functions are the one crossing between that and the core's log text with CR LF breaks.

#include <string>

class QPlainTextEdit;

namespace ui {

// Makes `box` read as the results log does: right to left and right-aligned as a whole
// (a plain text edit would lay out each paragraph by its first strong letter and align it
// left), words wrapped at spaces.
void ReadAsResultsLog(QPlainTextEdit& box);

// The whole log as the core sees it: every paragraph or line separator as CR LF, every
// other character (a no-break space too) as it stands.
std::u16string ResultsLogText(const QPlainTextEdit& box);

// Adds one result line at the end by the core's append rule, the caret after it. Reads
// only the last character of the log, so it costs the same however long the log is.
void AppendResultLine(QPlainTextEdit& box, const std::u16string& line);

}  // namespace ui
