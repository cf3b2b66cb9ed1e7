// SPDX-License-Identifier: MIT
#pragma once

// The points rule: a swim's points against a base time.
//
//   seconds = (hundredths ÷ 100 + seconds) + minutes × 60
//   points  = 1000 × (base seconds ÷ swim seconds)³
//
// with every step in extended precision (extended.h), under the core's own rounding mode
// whatever the caller's (extended_rounding_scope.h). The steps and each rounding they take
// are in points_rule_steps.h. A zero swim time is an error, never an infinity or NaN.

#include "swim_time.h"

namespace scoring {

// The time in seconds. minutes × 60 wraps around as a signed 32-bit product. Never fails;
// the result is always finite.
double TimeToSeconds(const TSwimTime& time);

// 1000 × (base ÷ swim)³: the quotient and each product in extended precision, the result
// rounded once to double.
// Throws EZeroDivide "Floating point division by zero" when the swim time is zero (either
// sign) and the base time is not; EInvalidOp "Invalid floating point operation" when both
// are zero, or when a time is an infinity or NaN; EOverflow "Floating point overflow" when
// the points exceed the double range (impossible for times read from text). Never
// returns an infinity or NaN.
double ComputePoints(double baseSeconds, double swimSeconds);

// Both times to seconds, then the points: the whole rule for one calculation, with the
// errors of ComputePoints.
double PointsOfSwim(const TSwimTime& baseTime, const TSwimTime& swimTime);

}  // namespace scoring
