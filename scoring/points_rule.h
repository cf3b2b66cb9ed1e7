// SPDX-License-Identifier: MIT
#pragma once

// The points rule: a swim's points against a base time.
//
//   seconds = (hundredths ÷ 100 + seconds) + minutes × 60
//   points  = 1000 × (base seconds ÷ swim seconds)³
//
// with every step in extended precision (extended.h) and every rounding named below: an
// operation on two X values rounds its exact result to 64 significant bits, RoundToDouble
// rounds an X to 53; both to nearest, ties to even. A zero swim time is an error, never an
// infinity or NaN.
//
// The steps are written once over the extended type X, so that the processor's 80-bit
// format and the portable Boost type run the very same steps (the tests instantiate both
// and compare them bit for bit). The core itself uses them through the three functions
// that follow, with X = Extended.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "errors.h"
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

namespace extended {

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

// The same step, worked out once for the hundredths a time usually has (0 to 99): the
// extended division is the slowest step of a calculation.
template <class X>
double HundredthsInSecondsCached(std::int32_t hundredths) {
    static const std::array<double, 100> kUsualHundredths = [] {
        std::array<double, 100> table{};
        for (std::int32_t i = 0; i < 100; ++i) {
            table[static_cast<std::size_t>(i)] = HundredthsInSeconds<X>(i);
        }
        return table;
    }();
    if (hundredths >= 0 && hundredths < 100) {
        return kUsualHundredths[static_cast<std::size_t>(hundredths)];
    }
    return HundredthsInSeconds<X>(hundredths);
}

template <class X>
double TimeToSecondsWith(const TSwimTime& time) {
    const double hundredthsPart = HundredthsInSecondsCached<X>(time.hundredths);
    // Both exact: 32-bit integers fit a double.
    const auto secondsPart = static_cast<double>(time.seconds);
    const auto minutesPart = static_cast<double>(WrappedMinutesInSeconds(time.minutes));

    // (h + s) + m, each addition rounded to extended, the sum rounded to double.
    const X partialSum = X(hundredthsPart) + X(secondsPart);
    const X total = partialSum + X(minutesPart);
    return RoundToDouble(total);
}

inline constexpr std::u16string_view kZeroDivideMessage = u"Floating point division by zero";
inline constexpr std::u16string_view kInvalidOpMessage = u"Invalid floating point operation";
inline constexpr std::u16string_view kOverflowMessage = u"Floating point overflow";

template <class X>
double ComputePointsWith(double baseSeconds, double swimSeconds) {
    // Times read from text are always finite; an infinity or NaN handed in directly is
    // refused rather than carried into the points.
    if (!std::isfinite(baseSeconds) || !std::isfinite(swimSeconds)) {
        throw EInvalidOp(std::u16string(kInvalidOpMessage));
    }
    // == also holds for -0.
    if (swimSeconds == 0.0) {
        if (baseSeconds == 0.0) {
            throw EInvalidOp(std::u16string(kInvalidOpMessage));
        }
        throw EZeroDivide(std::u16string(kZeroDivideMessage));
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
        throw EOverflow(std::u16string(kOverflowMessage));
    }
    return result;
}

}  // namespace extended
}  // namespace scoring
