// SPDX-License-Identifier: MIT
#include "results_log_edit.h"

#include <cmath>

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QPainter>

namespace ui {
namespace {

bool IsWhole(qreal devicePixels) { return std::abs(devicePixels - std::round(devicePixels)) < 0.01; }

}  // namespace

ResultsLogEdit::ResultsLogEdit(QWidget* parent) : QPlainTextEdit(parent) {}

bool ResultsLogEdit::event(QEvent* event) {
    if (event->type() == QEvent::Paint && frameWidth() > 0 && liesBetweenDevicePixels()) {
        fillFrame();
        return true;
    }
    return QPlainTextEdit::event(event);
}

bool ResultsLogEdit::liesBetweenDevicePixels() const {
    const qreal scale = devicePixelRatio();
    const QPoint start = mapTo(window(), QPoint(0, 0));
    for (const int logical : {start.x(), start.y(), start.x() + width(), start.y() + height()}) {
        if (!IsWhole(logical * scale)) {
            return true;
        }
    }
    return false;
}

void ResultsLogEdit::fillFrame() {
    // The style's frame colour: the middle of its top edge, drawn on whole pixels.
    QImage sample(size(), QImage::Format_ARGB32_Premultiplied);
    sample.fill(Qt::transparent);
    {
        QPainter onSample(&sample);
        drawFrame(&onSample);
    }
    const QColor edge = sample.pixelColor(width() / 2, 0);

    QPainter painter(this);
    const QRect frame = frameRect();
    const int line = frameWidth();
    painter.fillRect(QRect(frame.left(), frame.top(), frame.width(), line), edge);
    painter.fillRect(QRect(frame.left(), frame.bottom() - line + 1, frame.width(), line), edge);
    painter.fillRect(QRect(frame.left(), frame.top(), line, frame.height()), edge);
    painter.fillRect(QRect(frame.right() - line + 1, frame.top(), line, frame.height()), edge);
}

}  // namespace ui
