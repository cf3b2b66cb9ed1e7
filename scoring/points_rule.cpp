// SPDX-License-Identifier: MIT
#include "points_rule.h"

#include "extended.h"
#include "extended_rounding_scope.h"

namespace scoring {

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

// The same steps as TimeToSeconds and ComputePoints, under one rounding scope instead of
// three: the control word is read once per calculation.
double PointsOfSwim(const TSwimTime& baseTime, const TSwimTime& swimTime) {
    [[maybe_unused]] const ExtendedRoundingScope rounding;
    TSwimTime pinnedBase = baseTime;
    TSwimTime pinnedSwim = swimTime;
    ExtendedRoundingScope::Pin(pinnedBase);
    ExtendedRoundingScope::Pin(pinnedSwim);
    const double baseSeconds = extended::TimeToSecondsWith<Extended>(pinnedBase);
    const double swimSeconds = extended::TimeToSecondsWith<Extended>(pinnedSwim);
    double points = extended::ComputePointsWith<Extended>(baseSeconds, swimSeconds);
    ExtendedRoundingScope::Pin(points);
    return points;
}

}  // namespace scoring
