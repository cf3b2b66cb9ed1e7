// SPDX-License-Identifier: MIT
#pragma once

// The results log lives in a QPlainTextEdit, which keeps paragraphs (U+2029 between
// blocks; Enter) and line separators (U+2028; Shift+Enter) instead of CR and LF. These
// functions are the one crossing between that and the core's log text.

#include <string>
#include <string_view>

#include <QString>

class QPlainTextEdit;

namespace ui {

// Makes `box` read as the results log does: right to left and right-aligned as a whole
// (a plain text edit would lay out each paragraph by its first strong letter and align it
// left), words wrapped at spaces.
void ReadAsResultsLog(QPlainTextEdit& box);

// The whole log as held, every character (a no-break space too) as it stands, paragraph and
// line separators for its line breaks: the core's log file writes those as CR LF.
QString ResultsLogText(const QPlainTextEdit& box);

// `text` as the core reads it, without a copy; valid while `text` is unchanged.
std::u16string_view CoreText(const QString& text);

// Adds one result line at the end by the core's append rule, the caret after it. Reads
// only the last character of the log, so it costs the same however long the log is.
void AppendResultLine(QPlainTextEdit& box, const std::u16string& line);

}  // namespace ui
