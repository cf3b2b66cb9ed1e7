// SPDX-License-Identifier: MIT
#pragma once

// One whole calculation, from the six texts of a base time and a swim time to the points
// text:
//
//   six texts --StrToInt (swim_time.h)--> two TSwimTime
//   --PointsOfSwim (points_rule.h)--> points --PointsText (points_text.h)--> the points text.

#include <string>

namespace scoring {

// The six texts of a base time and a swim time, as typed.
struct TTimeTexts {
    std::u16string baseHundredths;
    std::u16string baseSeconds;
    std::u16string baseMinutes;
    std::u16string swimHundredths;
    std::u16string swimSeconds;
    std::u16string swimMinutes;
};

// Converts the texts in the order base hundredths, seconds, minutes, then swim
// hundredths, seconds, minutes; the first failure is the one thrown.
std::u16string CalculatePointsText(const TTimeTexts& texts, char16_t decimalSeparator);

}  // namespace scoring
