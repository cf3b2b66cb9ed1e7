// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

namespace pictures {

// Fonts are chosen by exact family so that the pictures come out the same on every Debian
// machine with fonts-noto-core; a silent fallback to another family would change them.
inline constexpr const char* kPersianSerif = "Noto Naskh Arabic";
inline constexpr const char* kPersianSans = "Noto Sans Arabic";
// The Arabic-script Noto fonts have the digits but not all Latin punctuation ("(", "/",
// the dash); those come from the Latin font of the same design.
inline constexpr const char* kLatinSans = "Noto Sans";

// The font of that family at that pixel height, unhinted and with grey antialiasing only,
// so that neither the local fontconfig settings nor the screen change the drawn pixels.
// Characters the family lacks are taken from kLatinSans.
// Throws std::runtime_error when either family is not installed.
QFont exactFont(const QString& family, int pixelSize, QFont::Weight weight);

// Throws std::runtime_error when neither of the font's families has a glyph for some
// character of the text, which Qt would otherwise take from whatever font it finds.
void requireGlyphs(const QFont& font, const QString& text);

}  // namespace pictures
