#pragma once

// The arithmetic of a calculation, written once over the extended type X so that the
// processor's 80-bit format and the portable Boost type run the very same steps (the
// tests instantiate both and compare them bit for bit). Every step that rounds says so:
// an operation on two X values rounds its exact result to 64 significant bits, and
// RoundToDouble rounds an X to 53; both round to nearest, ties to even.
//
// The core uses these through TimeToSeconds and ComputePoints with X = Extended
// (extended.h); nothing else should need them.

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

template <class X>
double TimeToSecondsWith(const TSwimTime& time) {
    // hundredths ÷ 100: one extended rounding, then one to double.
    const double hundredthsPart = RoundToDouble(X(time.hundredths) / X(100));
    // Both exact: 32-bit integers fit a double.
    const double secondsPart = static_cast<double>(time.seconds);
    const double minutesPart = static_cast<double>(WrappedMinutesInSeconds(time.minutes));

    // (h + s) + m, each addition rounded to extended, the sum rounded to double.
    const X partialSum = X(hundredthsPart) + X(secondsPart);
    const X total = partialSum + X(minutesPart);
    return RoundToDouble(total);
}

inline constexpr char16_t kZeroDivideMessage[] = u"Floating point division by zero";
inline constexpr char16_t kInvalidOpMessage[] = u"Invalid floating point operation";
inline constexpr char16_t kOverflowMessage[] = u"Floating point overflow";

template <class X>
double ComputePointsWith(double baseSeconds, double swimSeconds) {
    // Times read from fields are always finite; an infinity or NaN handed in directly is
    // refused rather than carried into the points.
    if (!std::isfinite(baseSeconds) || !std::isfinite(swimSeconds)) {
        throw EInvalidOp(kInvalidOpMessage);
    }
    // == also holds for -0.
    if (swimSeconds == 0.0) {
        if (baseSeconds == 0.0) {
            throw EInvalidOp(kInvalidOpMessage);
        }
        throw EZeroDivide(kZeroDivideMessage);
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
    // Out of reach from 32-bit field values, but a direct call can ask for more than a
    // double holds.
    if (std::isinf(result)) {
        throw EOverflow(kOverflowMessage);
    }
    return result;
}

}  // namespace scoring::extended
