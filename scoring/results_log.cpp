// SPDX-License-Identifier: MIT
#include "results_log.h"

namespace scoring {
namespace {

// Joins three ready texts in a single buffer; empty ones keep their separators, so three empty
// texts give "||".
constexpr char16_t kFieldSeparator = u'|';

}  // namespace

std::u16string ResultLine(const std::u16string& pointsText, const std::u16string& eventLabel,
                          const std::u16string& personLabel) {
    std::u16string line;
    // The 2 makes room for both separators.
    line.reserve(pointsText.size() + eventLabel.size() + personLabel.size() + 2);
    line += pointsText;
    line += kFieldSeparator;
    line += eventLabel;
    line += kFieldSeparator;
    line += personLabel;
    return line;
}

}  // namespace scoring
