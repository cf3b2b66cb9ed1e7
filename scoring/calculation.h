// SPDX-License-Identifier: MIT
#pragma once

// One whole calculation: the six field texts of the window to the points text.

#include <string>

namespace scoring {

struct TCalculationFields {
    std::u16string baseHundredths;  // Edit1
    std::u16string baseSeconds;     // Edit2
    std::u16string baseMinutes;     // Edit3
    std::u16string swimHundredths;  // Edit6
    std::u16string swimSeconds;     // Edit5
    std::u16string swimMinutes;     // Edit4
};

// Converts the texts in the order base hundredths, seconds, minutes, then swim
// hundredths, seconds, minutes; the first failure is the one thrown.
std::u16string CalculatePointsText(const TCalculationFields& fields, char16_t decimalSeparator);

}  // namespace scoring
