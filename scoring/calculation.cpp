// SPDX-License-Identifier: MIT
#include "calculation.h"

#include "points.h"
#include "points_rule.h"
#include "swim_time.h"

namespace scoring {

std::u16string CalculatePointsText(const TCalculationFields& fields, char16_t decimalSeparator) {
    // Separate statements: the base time is read before the swim time, which decides the
    // failure reported.
    const TSwimTime baseTime =
        ReadSwimTime(fields.baseHundredths, fields.baseSeconds, fields.baseMinutes);
    const TSwimTime swimTime =
        ReadSwimTime(fields.swimHundredths, fields.swimSeconds, fields.swimMinutes);
    return PointsText(PointsOfSwim(baseTime, swimTime), decimalSeparator);
}

}  // namespace scoring
