// SPDX-License-Identifier: MIT
#include "points_rule.h"

#include "extended.h"
#include "extended_rounding_scope.h"
#include "points_rule_steps.h"

namespace scoring {

// Both conversions and the cube run the shared step templates with Extended, each in its own
// rounding scope that lasts until the function returns. Arguments are pinned after that scope
// opens and results before it closes, so keep this order.
double TimeToSeconds(const TSwimTime& time) {
    [[maybe_unused]] const ExtendedRoundingScope rounding;
    TSwimTime pinnedTime = time;
    ExtendedRoundingScope::Pin(pinnedTime);
    double seconds = extended::TimeToSecondsWith<Extended>(pinnedTime);
    ExtendedRoundingScope::Pin(seconds);
    return seconds;
}

double ComputePoints(double baseSeconds, double swimSeconds) {
    [[maybe_unused]] const ExtendedRoundingScope rounding;
    ExtendedRoundingScope::Pin(baseSeconds);
    ExtendedRoundingScope::Pin(swimSeconds);
    double points = extended::ComputePointsWith<Extended>(baseSeconds, swimSeconds);
    ExtendedRoundingScope::Pin(points);
    return points;
}

// Catches nothing: a zero swim time converts normally and throws only in ComputePoints. Base 50 s
// against swim 100 s gives 0.5³ × 1000 = 125.
double PointsOfSwim(const TSwimTime& baseTime, const TSwimTime& swimTime) {
    const double baseSeconds = TimeToSeconds(baseTime);
    const double swimSeconds = TimeToSeconds(swimTime);
    return ComputePoints(baseSeconds, swimSeconds);
}

}  // namespace scoring
