// SPDX-License-Identifier: MIT
#pragma once

// What a user sees of a label that sizes itself to its text: the whole text, on one line.

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QString>

namespace windowtest {

// Empty when the label shows its whole text on one line; otherwise what is wrong.
//
// One line: the label does not wrap, and it has room for one line of its font, not two.
// Nothing clipped: it holds the text's advance and the font's line height, and every pixel
// it draws is the same as a twin of it with room to spare draws there, the twin drawing
// nothing beyond (the room goes on the side away from the text, whole pixels, so the text
// stands at the same place within a pixel).
inline QString WholeTextOnOneLineProblem(QLabel& label) {
    const QFontMetrics metrics(label.font());
    if (label.wordWrap()) {
        return QStringLiteral("the label wraps");
    }
    if (label.height() >= 2 * metrics.lineSpacing()) {
        return QStringLiteral("the label has room for a second line");
    }
    if (label.width() < metrics.horizontalAdvance(label.text()) ||
        label.height() < metrics.height()) {
        return QStringLiteral("the label of %1 x %2 is smaller than its text, %3 x %4")
            .arg(label.width())
            .arg(label.height())
            .arg(metrics.horizontalAdvance(label.text()))
            .arg(metrics.height());
    }

    constexpr int kRoom = 40;
    QLabel twin(label.parentWidget());
    twin.setFont(label.font());
    twin.setLayoutDirection(label.layoutDirection());
    twin.setAlignment(label.alignment());
    twin.setPalette(label.palette());
    const bool textAtRight = label.layoutDirection() == Qt::RightToLeft;
    const QRect roomy = label.geometry().adjusted(textAtRight ? -2 * kRoom : 0, -kRoom,
                                                  textAtRight ? 0 : 2 * kRoom, kRoom);
    twin.setGeometry(roomy);
    const QImage background = twin.grab().toImage();
    twin.setText(label.text());
    const QImage drawn = twin.grab().toImage();
    const QRect labelInTwin(textAtRight ? 2 * kRoom : 0, kRoom, label.width(), label.height());

    if (drawn.copy(labelInTwin) != label.grab().toImage()) {
        return QStringLiteral("the label draws its text otherwise than a label with room to spare");
    }
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (!labelInTwin.contains(x, y) && drawn.pixel(x, y) != background.pixel(x, y)) {
                return QStringLiteral(
                           "the text reaches beyond the label, at (%1, %2) of a twin with room to "
                           "spare")
                    .arg(x - labelInTwin.x())
                    .arg(y - labelInTwin.y());
            }
        }
    }
    return {};
}

}  // namespace windowtest
