// SPDX-License-Identifier: MIT
#pragma once

// The x87 control word decides how the processor rounds every long double step: to how
// many significant bits (its precision field) and in which direction (its rounding
// field). The extended steps need 64 bits, to nearest; a library or a caller may have
// left 53 bits, or rounding upward, and would silently change the last digit of points.
// ExtendedRoundingScope sets both fields for one calculation and gives the caller's
// control word back on every way out.
//
// Only the x87 control word matters: the core's doubles are converted, compared and taken
// apart in integers, never rounded by SSE arithmetic, so the SSE rounding mode leaves the
// texts alone (the tests change both with fesetround). The portable type rounds in
// software and needs nothing.

#include <cstdint>

#include "extended.h"

namespace scoring {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))

inline std::uint16_t ReadX87ControlWord() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

inline void WriteX87ControlWord(std::uint16_t word) {
    __asm__ volatile("fldcw %0" : : "m"(word) : "memory");
}

// Precision control 11 (64-bit significand), rounding control 00 (to nearest); the
// exception masks and everything else as they were.
inline constexpr std::uint16_t kPrecisionAndRoundingFields = 0x0F00;
inline constexpr std::uint16_t kExtendedToNearest = 0x0300;

inline std::uint16_t WithExtendedToNearest(std::uint16_t word) {
    return static_cast<std::uint16_t>((word & ~kPrecisionAndRoundingFields) | kExtendedToNearest);
}

#endif

#if !SWIMPOINTS_PORTABLE_EXTENDED && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))

// Whether the extended steps run on the x87 unit, and so follow its control word.
inline constexpr bool kExtendedFollowsX87ControlWord = true;

class ExtendedRoundingScope {
public:
    // Reading the control word is cheap; loading one is not, so it is loaded only when the
    // caller's differs.
    ExtendedRoundingScope() : callers_(ReadX87ControlWord()) {
        const std::uint16_t wanted = WithExtendedToNearest(callers_);
        changed_ = wanted != callers_;
        if (changed_) WriteX87ControlWord(wanted);
    }
    ExtendedRoundingScope(const ExtendedRoundingScope&) = delete;
    ExtendedRoundingScope& operator=(const ExtendedRoundingScope&) = delete;
    ~ExtendedRoundingScope() {
        if (changed_) WriteX87ControlWord(callers_);
    }

    // The compiler does not know that the control word rounds arithmetic, and may move
    // a calculation across the instructions that set it. Passing its inputs through here
    // after the scope begins, and its result before the scope ends, pins it in between.
    template <class Value>
    static void Pin(Value& value) {
        __asm__ volatile("" : "+m"(value));
    }

private:
    std::uint16_t callers_;
    bool changed_ = false;
};

#else

inline constexpr bool kExtendedFollowsX87ControlWord = false;

class ExtendedRoundingScope {
public:
    template <class Value>
    static void Pin(Value& /*value*/) {}
};

#endif

}  // namespace scoring
