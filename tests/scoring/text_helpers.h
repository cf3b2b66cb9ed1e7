// SPDX-License-Identifier: MIT
#pragma once

// Small helpers for writing and reading UTF-16 texts in the core's tests.

#include <ostream>
#include <string>
#include <string_view>

namespace scoring::testing {

// An ASCII literal as UTF-16; enough for field texts and points texts.
inline std::u16string U16(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

// A UTF-16 text shown with every code unit outside printable ASCII as \uXXXX, so that
// failures show tabs, NULs, surrogates and look-alike letters for what they are.
inline std::string Visible(std::u16string_view text) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string out;
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F) {
            out.push_back(static_cast<char>(unit));
        } else {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(unit >> shift) & 0xF]);
        }
    }
    return out;
}

inline std::u16string NotAnIntegerMessage(std::u16string_view text) {
    std::u16string message = u"'";
    message += text;
    message += u"' is not a valid integer value";
    return message;
}

}  // namespace scoring::testing
