// SPDX-License-Identifier: MIT
#pragma once

// The steps of the points rule (points_rule.h), with every rounding named: an operation on
// two X values rounds its exact result to 64 significant bits, RoundToDouble rounds an X to
// 53; both to nearest, ties to even.
//
// The steps are written once over the extended type X, so that the processor's 80-bit
// format and the portable Boost type run the very same steps (the tests instantiate both
// and compare them bit for bit). The core runs them with X = Extended, inside its rounding
// scope (points_rule.cpp); called directly they round as the caller's control word says.

#include <cmath>
#include <cstdint>

#include "errors.h"
#include "swim_time.h"

namespace scoring::extended {

// Rounds an extended value to the nearest double, ties to even. Both long double and
// Boost's number type convert this way; the tests check the tie and subnormal cases.
template <class X>
double RoundToDouble(const X& value) {
    return static_cast<double>(value);
}

// minutes × 60 as a signed 32-bit product that wraps around in two's complement, as the
// time's minutes always have: formed in unsigned arithmetic, where wrapping is defined.
inline std::int32_t WrappedMinutesInSeconds(std::int32_t minutes) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(minutes) * 60u);
}

// hundredths ÷ 100: one extended rounding, then one to double.
template <class X>
double HundredthsInSeconds(std::int32_t hundredths) {
    return RoundToDouble(X(hundredths) / X(100));
}

template <class X>
double TimeToSecondsWith(const TSwimTime& time) {
    const double hundredthsPart = HundredthsInSeconds<X>(time.hundredths);
    // Both exact: 32-bit integers fit a double.
    const auto secondsPart = static_cast<double>(time.seconds);
    const auto minutesPart = static_cast<double>(WrappedMinutesInSeconds(time.minutes));

    // (h + s) + m, each addition rounded to extended, the sum rounded to double.
    const X partialSum = X(hundredthsPart) + X(secondsPart);
    const X total = partialSum + X(minutesPart);
    return RoundToDouble(total);
}

template <class X>
double ComputePointsWith(double baseSeconds, double swimSeconds) {
    // Times read from text are always finite; an infinity or NaN handed in directly is
    // refused rather than carried into the points.
    if (!std::isfinite(baseSeconds) || !std::isfinite(swimSeconds)) {
        throw InvalidOperationError();
    }
    // == also holds for -0.
    if (swimSeconds == 0.0) {
        if (baseSeconds == 0.0) {
            throw InvalidOperationError();
        }
        throw DivisionByZeroError();
    }

    // base ÷ swim, rounded to extended. The quotient is the same value each of the three
    // times the rule forms it, so it is formed once.
    const X ratio = X(baseSeconds) / X(swimSeconds);
    // ((r × r) × r) × 1000, each product rounded to extended. The extended exponent range
    // holds every product of finite doubles, so only the last rounding can overflow.
    const X square = ratio * ratio;
    const X cube = square * ratio;
    const X points = cube * X(1000);
    const double result = RoundToDouble(points);
    // Out of reach from times read from text, but a direct call can ask for more than a
    // double holds.
    if (std::isinf(result)) {
        throw OverflowError();
    }
    return result;
}

}  // namespace scoring::extended
