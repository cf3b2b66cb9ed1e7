// SPDX-License-Identifier: MIT
#include "label_sizing.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRect>

namespace ui {

void FitLabelToText(QLabel& label) {
    const QString measured = label.text().isEmpty() ? QStringLiteral(" ") : label.text();
    const QFontMetrics metrics(label.font());
    const int width = metrics.horizontalAdvance(measured);
    const int height = metrics.height();

    const QRect place = label.geometry();
    // Reading right to left, the right edge stays put: a label at x 100, 80 wide, whose text now
    // measures 50, moves to x 130 and still ends at 180.
    const int left =
        label.layoutDirection() == Qt::RightToLeft ? place.x() + place.width() - width : place.x();
    label.setGeometry(left, place.y(), width, height);
}

}  // namespace ui
