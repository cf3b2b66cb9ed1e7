// SPDX-License-Identifier: MIT
#include "log_append_rule.h"

#include "results_log.h"

namespace scoring {
namespace {

constexpr char16_t kLineSeparator = u'\u2028';
constexpr char16_t kParagraphSeparator = u'\u2029';

}  // namespace

bool LogIsEmptyOrEndsWithBreak(std::u16string_view log) {
    return log.empty() || log.ends_with(kLogLineBreak) || log.back() == kLineSeparator ||
           log.back() == kParagraphSeparator;
}

std::u16string LogAppendText(bool logIsEmptyOrEndsWithBreak, const std::u16string& line) {
    std::u16string text;
    text.reserve(line.size() + kLogLineBreak.size());
    if (logIsEmptyOrEndsWithBreak) {
        text += line;
        text += kLogLineBreak;
    } else {
        text += kLogLineBreak;
        text += line;
    }
    return text;
}

}  // namespace scoring
