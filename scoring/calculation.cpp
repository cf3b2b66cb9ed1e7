// SPDX-License-Identifier: MIT
#include "calculation.h"

#include "points.h"
#include "swim_time.h"

namespace scoring {

std::u16string CalculatePointsText(const TCalculationFields& fields, char16_t decimalSeparator) {
    // Separate statements: the base time is read before the swim time, so the first
    // failing text in the order Edit1, Edit2, Edit3, Edit6, Edit5, Edit4 is the one
    // reported.
    const TSwimTime baseTime =
        ReadSwimTime(fields.baseHundredths, fields.baseSeconds, fields.baseMinutes);
    const TSwimTime swimTime =
        ReadSwimTime(fields.swimHundredths, fields.swimSeconds, fields.swimMinutes);

    const double baseSeconds = TimeToSeconds(baseTime);
    const double swimSeconds = TimeToSeconds(swimTime);
    const double points = ComputePoints(baseSeconds, swimSeconds);
    return PointsText(points, decimalSeparator);
}

}  // namespace scoring
