// SPDX-License-Identifier: MIT
#include "field_texts.h"

#include <array>

#include <QChar>

namespace soak {
namespace {

// Makes valid, malformed and very long field texts from one random engine, which is held by
// reference and shared with the caller. All choices go through below and chance, and both kinds of
// malformed text are strung together from malformedPiece. Each draw advances the engine, so
// adding, dropping or reordering one changes the texts that follow, even for a fixed seed.
constexpr qsizetype kMegabyteCodeUnits = qsizetype{1} << 20;

QString DigitRun(FieldTexts& texts, char16_t zero, int length) {
    QString run;
    for (int i = 0; i < length; ++i) {
        // In each script used here the ten digits are consecutive code units, so the sum stays
        // within them: U+06F0 plus 7 is U+06F7.
        run += QChar(static_cast<char16_t>(zero + texts.below(10)));
    }
    return run;
}

}  // namespace

int FieldTexts::below(int bound) {
    // The distribution includes both ends, hence bound - 1; bound must be at least 1.
    return std::uniform_int_distribution<int>(0, bound - 1)(random_);
}

bool FieldTexts::chance(double probability) {
    return std::bernoulli_distribution(probability)(random_);
}

QString FieldTexts::validNumber() {
    // Four in five numbers lie in 0 to 59, the others in 0 to 999.
    QString number = QString::number(below(chance(0.8) ? 60 : 1000));
    // Each of the four variants comes up once in ten draws; the other six leave the number plain.
    switch (below(10)) {
        case 0:
            return QString(below(3) + 1, u' ') + number;
        case 1:
            return (chance(0.5) ? QStringLiteral("+") : QStringLiteral("-")) + number;
        case 2:
            return QStringLiteral("00") + number;
        case 3:
            // The hex form drops the number drawn above and draws a new one from 0 to 255, so 200
            // reads $C8 or 0xC8.
            return (chance(0.5) ? QStringLiteral("$") : QStringLiteral("0x")) +
                   QString::number(below(256), 16).toUpper();
        default:
            return number;
    }
}

QString FieldTexts::malformedPiece() {
    static const std::array<QString, 22> kFixedPieces = {
        QStringLiteral("+"),
        QStringLiteral("-"),
        QStringLiteral(" "),
        QStringLiteral("   "),
        QStringLiteral("$"),
        QStringLiteral("x"),
        QStringLiteral("X"),
        QStringLiteral("0x"),
        QStringLiteral("0X"),
        QStringLiteral("AF"),
        QStringLiteral("<b>"),
        QStringLiteral("</b>"),
        QStringLiteral("&amp;"),
        QStringLiteral("&#48;"),
        QString(QChar(u'\0')),
        QStringLiteral("\t"),
        QStringLiteral("\r"),
        QStringLiteral("\n"),
        QStringLiteral("\r\n"),
        QString(QChar(u'\u00A0')),         // no-break space
        QString(QChar(u'\uFF11')),         // full-width digit one
        QString::fromUcs4(U"\U0001D7D9"),  // mathematical double-struck one, a pair
    };
    // Three draws in eight fall to the fixed pieces, which makes each of those 22 about one in 59.
    switch (below(8)) {
        case 0:
            return DigitRun(*this, u'0', below(6) + 1);
        case 1:
            return DigitRun(*this, u'\u06F0', below(4) + 1);  // Persian digits
        case 2:
            return DigitRun(*this, u'\u0660', below(4) + 1);  // Arabic-Indic digits
        case 3:                                               // a lone high surrogate
            // The largest sum is 0xD800 + 0x3FF = 0xDBFF, the last high surrogate.
            return {QChar(static_cast<char16_t>(0xD800 + below(0x400)))};
        case 4:  // a lone low surrogate
            return {QChar(static_cast<char16_t>(0xDC00 + below(0x400)))};
        default:
            return kFixedPieces[static_cast<std::size_t>(
                below(static_cast<int>(kFixedPieces.size())))];
    }
}

QString FieldTexts::malformed() {
    QString text;
    const int pieces = below(13);
    for (int i = 0; i < pieces; ++i) {
        text += malformedPiece();
    }
    return text;
}

QString FieldTexts::megabyteLong() {
    QString text;
    text.reserve(kMegabyteCodeUnits);
    switch (below(3)) {
        case 0:
            text = DigitRun(*this, u'0', static_cast<int>(kMegabyteCodeUnits));
            break;
        case 1:
            // Two spaces fewer leave room for "12", so the length is exactly 2^20.
            text = QString(kMegabyteCodeUnits - 2, u' ') + QStringLiteral("12");
            break;
        default:
            while (text.size() < kMegabyteCodeUnits) {
                text += malformedPiece();
            }
            // The last piece may overshoot, and the cut may then split a surrogate pair or a tag.
            text.truncate(kMegabyteCodeUnits);
            break;
    }
    return text;
}

}  // namespace soak
