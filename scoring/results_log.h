// SPDX-License-Identifier: MIT
#pragma once

// The results log: one line per calculation, "points|event|person", with CR LF line
// breaks. The log text itself is the caller's; the core builds its lines, decides how a
// line is appended (log_append_rule.h) and writes its file (log_file.h). It keeps nothing
// between calls.

#include <string>
#include <string_view>

namespace scoring {

inline constexpr std::u16string_view kLogLineBreak = u"\r\n";

// pointsText, "|", eventLabel, "|", personLabel: nothing quoted or escaped, no spaces,
// nothing after the person.
std::u16string ResultLine(const std::u16string& pointsText, const std::u16string& eventLabel,
                          const std::u16string& personLabel);

}  // namespace scoring
