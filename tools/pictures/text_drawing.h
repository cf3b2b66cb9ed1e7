// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace pictures {

// Draws one line of text in the box, laid out in the given direction. The alignment is
// absolute: Qt::AlignRight means the right edge of the box whatever the direction.
// Throws std::runtime_error when the font's families lack a glyph of the text.
void drawLine(QPainter& painter, const QFont& font, const QRectF& box, const QString& text,
              Qt::LayoutDirection direction, Qt::Alignment alignment);

}  // namespace pictures
