// SPDX-License-Identifier: MIT
#pragma once

// Texts for the six time fields: plain numbers a user would type, and malformed ones
// mixed from the pieces a slip of the keyboard, a paste from a web page or a hostile
// clipboard brings: signs, spaces, hex prefixes, Persian and Arabic-Indic digits, markup,
// control characters, unpaired surrogates, and now and then a megabyte of text.

#include <random>

#include <QString>

namespace soak {

class FieldTexts {
public:
    explicit FieldTexts(std::mt19937& random) : random_(random) {}

    // A text the integer reader takes: a small number, sometimes with leading spaces, a
    // sign, leading zeros or a hex prefix.
    QString validNumber();

    // A random mix of 0 to 12 pieces; the empty text among them.
    QString malformed();

    // 2^20 UTF-16 code units: a digit run, spaces before digits, or malformed pieces over
    // and over.
    QString megabyteLong();

    int below(int bound);  // uniform in [0, bound)
    bool chance(double probability);

private:
    QString malformedPiece();

    std::mt19937& random_;
};

}  // namespace soak
