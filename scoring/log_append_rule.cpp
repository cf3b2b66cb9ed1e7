// SPDX-License-Identifier: MIT
#include "log_append_rule.h"

#include "results_log.h"
#include "utf8.h"

namespace scoring {

bool LogIsEmptyOrEndsWithBreak(std::u16string_view log) {
    // A separator is a break because the log's file writes it as CR LF.
    return log.empty() || log.ends_with(kLogLineBreak) || IsUnicodeSeparator(log.back());
}

std::u16string LogAppendText(bool logIsEmptyOrEndsWithBreak, const std::u16string& line) {
    std::u16string text;
    // Both orders have this length, so one reservation serves either.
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
