// SPDX-License-Identifier: MIT
#include "calculation.h"

#include "points_rule.h"
#include "points_text.h"
#include "swim_time.h"

namespace scoring {

std::u16string CalculatePointsText(const TTimeTexts& texts, char16_t decimalSeparator) {
    // Separate statements: the base time is read before the swim time, which decides the
    // failure reported.
    const TSwimTime baseTime =
        ReadSwimTime(texts.baseHundredths, texts.baseSeconds, texts.baseMinutes);
    const TSwimTime swimTime =
        ReadSwimTime(texts.swimHundredths, texts.swimSeconds, texts.swimMinutes);
    return PointsText(PointsOfSwim(baseTime, swimTime), decimalSeparator);
}

}  // namespace scoring
