// SPDX-License-Identifier: MIT
#include "fonts.h"

#include <stdexcept>

#include <QFontInfo>
#include <QFontMetrics>
#include <QList>

namespace pictures {

namespace {

// Builds fonts whose look does not depend on the machine and stops with an exception when that
// cannot be promised. exactFont first checks that both families resolve to themselves, then sets
// them up in order of preference. requireGlyphs is a separate check, run on a finished font and
// the text meant for it.
QFont configured(const QStringList& families, int pixelSize, QFont::Weight weight) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    font.setKerning(true);
    return font;
}

void requireInstalled(const QString& family) {
    // QFontInfo describes the font Qt really matched, so a substituted family shows up here as a
    // different name. The size of 12 only serves the lookup.
    const QFontInfo resolved(configured({family}, 12, QFont::Normal));
    if (resolved.family() != family) {
        throw std::runtime_error("font family \"" + family.toStdString() +
                                 "\" is not installed (got \"" + resolved.family().toStdString() +
                                 "\"); install fonts-noto-core");
    }
}

}  // namespace

QFont exactFont(const QString& family, int pixelSize, QFont::Weight weight) {
    requireInstalled(family);
    requireInstalled(kLatinSans);
    return configured({family, kLatinSans}, pixelSize, weight);
}

void requireGlyphs(const QFont& font, const QString& text) {
    for (const uint codePoint : text.toUcs4()) {
        // Joiners and the space have no glyph of their own to miss.
        if (codePoint == 0x20 || codePoint == 0x200C || codePoint == 0x200D) {
            continue;
        }
        bool found = false;
        for (const QString& family : font.families()) {
            // Each family is tried alone and with merging off; otherwise Qt could answer for a
            // glyph borrowed from another font, and the check would pass wrongly.
            QFont single = font;
            single.setFamilies({family});
            single.setStyleStrategy(
                QFont::StyleStrategy(single.styleStrategy() | QFont::NoFontMerging));
            found = found || QFontMetrics(single).inFontUcs4(codePoint);
        }
        if (!found) {
            throw std::runtime_error("fonts \"" + font.families().join(u',').toStdString() +
                                     "\" have no glyph for U+" +
                                     QString::number(codePoint, 16).toUpper().toStdString());
        }
    }
}

}  // namespace pictures
