// SPDX-License-Identifier: MIT
#include "calculation.h"

#include "extended.h"
#include "extended_arithmetic.h"
#include "extended_rounding_scope.h"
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

    // TimeToSeconds and ComputePoints, under one rounding scope instead of one each: the
    // same steps, with the control word read once per calculation.
    double points = 0;
    {
        [[maybe_unused]] const ExtendedRoundingScope rounding;
        TSwimTime pinnedBase = baseTime;
        TSwimTime pinnedSwim = swimTime;
        ExtendedRoundingScope::Pin(pinnedBase);
        ExtendedRoundingScope::Pin(pinnedSwim);
        const double baseSeconds = extended::TimeToSecondsWith<Extended>(pinnedBase);
        const double swimSeconds = extended::TimeToSecondsWith<Extended>(pinnedSwim);
        points = extended::ComputePointsWith<Extended>(baseSeconds, swimSeconds);
        ExtendedRoundingScope::Pin(points);
    }
    return PointsText(points, decimalSeparator);
}

}  // namespace scoring
