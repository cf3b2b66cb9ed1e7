// SPDX-License-Identifier: MIT
#pragma once

// The extended-precision type of the core: a 64-bit significand, round to nearest with
// ties to even, and an exponent range wide enough that no step of a calculation from
// 32-bit field values can overflow or underflow.
//
// Where long double is the x87 80-bit format (GCC and Clang on x86 and x86-64) the
// processor does the work. Elsewhere (MSVC, where long double is double; ARM, where it
// is double or binary128) Boost.Multiprecision's cpp_bin_float_double_extended gives the
// same results bit for bit, only more slowly. Configuring with
// -DSWIMPOINTS_PORTABLE_EXTENDED=ON forces the Boost type on any machine.
//
// The two types agree bit for bit on every step the points rule takes (the tests compare
// them over edge and random times); a new step must be compared the same way before it
// relies on the portable type.

#include <limits>

#if SWIMPOINTS_PORTABLE_EXTENDED
#include <boost/multiprecision/cpp_bin_float.hpp>
#endif

namespace scoring {

#if SWIMPOINTS_PORTABLE_EXTENDED
using Extended = boost::multiprecision::cpp_bin_float_double_extended;
inline constexpr bool kExtendedIsPortable = true;
#else
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double is not the 80-bit extended format on this compiler: "
              "configure with -DSWIMPOINTS_PORTABLE_EXTENDED=ON");
using Extended = long double;
inline constexpr bool kExtendedIsPortable = false;
#endif

static_assert(std::numeric_limits<Extended>::digits == 64);

}  // namespace scoring
