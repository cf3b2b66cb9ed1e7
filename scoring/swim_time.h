// SPDX-License-Identifier: MIT
#pragma once

// Texts to swim times: the integer conversion and the order in which a time's three texts
// are read. The time in seconds is the points rule's (points_rule.h).

#include <cstdint>
#include <string>

namespace scoring {

// A time as typed: no field has a range limit (150 hundredths add 1.5 seconds, negative
// values subtract).
struct TSwimTime {
    std::int32_t hundredths = 0;
    std::int32_t seconds = 0;
    std::int32_t minutes = 0;

    friend bool operator==(const TSwimTime&, const TSwimTime&) = default;
};

// The integer conversion applied to every text of a time:
//   - leading U+0020 spaces are skipped (no other kind of space);
//   - one optional "+" or "-", directly followed by the number;
//   - "$", "x", "X", "0x" or "0X" starts a hexadecimal number of at most eight
//     significant digits, read as a signed 32-bit pattern ("$FFFFFFFF" is -1; a "-"
//     negates the pattern, wrapping "-$80000000" to -2147483648);
//   - otherwise ASCII decimal digits, leading zeros allowed, -2147483648..2147483647;
//   - nothing may follow the last digit.
// Any other text throws EConvertError "'<text>' is not a valid integer value" with the
// whole text as given. Any text at all is safe to pass: it gives a value or that error.
std::int32_t StrToInt(const std::u16string& text);

// Converts hundredths, then seconds, then minutes; the first failure ends the call and
// the texts after it are not looked at.
TSwimTime ReadSwimTime(const std::u16string& hundredths, const std::u16string& seconds,
                       const std::u16string& minutes);

}  // namespace scoring
