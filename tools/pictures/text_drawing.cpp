// SPDX-License-Identifier: MIT
#include "text_drawing.h"

#include <QTextOption>

#include "fonts.h"

namespace pictures {

void drawLine(QPainter& painter, const QFont& font, const QRectF& box, const QString& text,
              Qt::LayoutDirection direction, Qt::Alignment alignment) {
    requireGlyphs(font, text);

    QTextOption option(alignment | Qt::AlignAbsolute);
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);

    // QPainter lays the characters out by its own layout direction, not the option's alone.
    const Qt::LayoutDirection previous = painter.layoutDirection();
    painter.setLayoutDirection(direction);
    painter.setFont(font);
    painter.drawText(box, text, option);
    painter.setLayoutDirection(previous);
}

}  // namespace pictures
