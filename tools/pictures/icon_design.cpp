// SPDX-License-Identifier: MIT
#include "icon_design.h"

#include <cmath>
#include <numbers>

#include <QPainter>
#include <QTransform>

namespace pictures {

namespace {

// Builds the icon as an ordered list of filled or stroked paths, then paints that list at a
// requested pixel size. Small helpers make the paths, placing dial parts by clock angle round one
// shared centre. iconShapes lists them back to front, so a later shape covers an earlier one:
// case, face, marks, water, hand, hub. renderIcon keeps that order, scales the canvas to the image
// and skips shapes too fine for the size.
constexpr QColor kCase(22, 58, 104);
constexpr QColor kFace(255, 255, 255);
constexpr QColor kBackWave(124, 196, 250);
constexpr QColor kFrontWave(30, 136, 229);
constexpr QColor kHand(216, 67, 21);

constexpr QPointF kCentre(128, 148);
constexpr qreal kCaseRadius = 102;
constexpr qreal kFaceRadius = 80;

QPainterPath circle(QPointF centre, qreal radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath roundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Zero degrees is twelve o'clock and angles grow clockwise, hence sine for x and minus cosine for
// y, which grows downwards. onDial(90, 80) gives (208, 148), the face's edge at three o'clock.
QPointF onDial(qreal clockDegrees, qreal radius) {
    const qreal angle = clockDegrees * std::numbers::pi / 180;
    return {kCentre.x() + radius * std::sin(angle), kCentre.y() - radius * std::cos(angle)};
}

// Water filling the face below a wavy surface, cut to the face's circle.
QPainterPath waterBelow(qreal surface, qreal amplitude, qreal phase) {
    QPainterPath water;
    const qreal left = kCentre.x() - kFaceRadius - 4;
    const qreal right = kCentre.x() + kFaceRadius + 4;
    const qreal wavelength = 80;
    water.moveTo(left, kCentre.y() + kFaceRadius + 4);
    water.lineTo(left, surface);
    // Each half wave as one cubic: crest or trough halfway, a smooth join at either end.
    // Counted in whole half waves: every x is exact, where a sum of steps could drift.
    const qreal halfWave = wavelength / 2;
    bool up = true;
    for (int wave = 0; left + wave * halfWave < right; ++wave) {
        const qreal x = left + wave * halfWave;
        const qreal next = x + halfWave;
        // A cubic whose two control points share one height reaches 3/4 of their offset at its
        // middle, so 4/3 brings the crest to the amplitude: 7 × 4/3 is about 9.33, and 3/4 of that
        // is 7. Minus is up.
        const qreal peak = surface + (up ? -amplitude : amplitude) * 4.0 / 3.0;
        water.cubicTo(x + wavelength / 6, peak, next - wavelength / 6, peak, next, surface);
        up = !up;
    }
    water.lineTo(right, kCentre.y() + kFaceRadius + 4);
    water.closeSubpath();
    // The shift uses up the margin of 4 at the sides. Moved by 6, the left side stands at x 50,
    // still outside the circle, which begins near x 51 at the height of the front wave's crests.
    water.translate(phase, 0);
    return water.intersected(circle(kCentre, kFaceRadius));
}

QPainterPath line(QPointF from, QPointF to) {
    QPainterPath path;
    path.moveTo(from);
    path.lineTo(to);
    return path;
}

}  // namespace

std::vector<IconShape> iconShapes() {
    std::vector<IconShape> shapes;
    const auto filled = [&](const QPainterPath& path, QColor colour, int smallestSize = 0) {
        shapes.push_back({path, colour, QColor(), 0, smallestSize});
    };
    const auto stroked = [&](const QPainterPath& path, QColor colour, qreal width,
                             int smallestSize = 0) {
        shapes.push_back({path, QColor(), colour, width, smallestSize});
    };

    // Crown and stem on top, start button at the upper right.
    filled(roundedRect(QRectF(104, 8, 48, 20), 6), kCase);
    filled(QPainterPath(roundedRect(QRectF(118, 22, 20, 30), 3)), kCase);
    QPainterPath sideButton = roundedRect(QRectF(-12, -10, 24, 20), 5);
    // Points are turned first and moved afterwards, the reverse of the call order, so the button,
    // drawn round the origin, pivots on its own middle.
    sideButton = QTransform()
                     .translate(onDial(45, kCaseRadius + 6).x(), onDial(45, kCaseRadius + 6).y())
                     .rotate(45)
                     .map(sideButton);
    filled(sideButton, kCase);

    filled(circle(kCentre, kCaseRadius), kCase);
    filled(circle(kCentre, kFaceRadius), kFace);

    // Minute marks; the water hides the lower ones.
    for (int mark = 0; mark < 12; ++mark) {
        const bool major = mark % 3 == 0;
        const qreal inner = major ? kFaceRadius - 20 : kFaceRadius - 13;
        // Marks end at radius 73, so the round cap of an 8-wide stroke reaches 77 and stays inside
        // the face. A 16-pixel icon gets no marks, a 32-pixel one the four major marks, a 48-pixel
        // one all twelve.
        stroked(line(onDial(mark * 30, inner), onDial(mark * 30, kFaceRadius - 7)), kCase,
                major ? 8 : 5, major ? 32 : 48);
    }

    filled(waterBelow(kCentre.y() + 8, 7, -14), kBackWave);
    filled(waterBelow(kCentre.y() + 30, 8, 6), kFrontWave);

    // 220 and 40 degrees are opposite, so tail and hand make one straight line through the centre,
    // where the hub then covers it.
    stroked(line(onDial(220, 16), onDial(40, kFaceRadius - 16)), kHand, 11);
    filled(circle(kCentre, 12), kCase);
    return shapes;
}

QImage renderIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(qreal(size) / kIconCanvas, qreal(size) / kIconCanvas);
    for (const IconShape& shape : iconShapes()) {
        if (size < shape.smallestSize) {
            continue;
        }
        painter.setBrush(shape.fill.isValid() ? QBrush(shape.fill) : QBrush(Qt::NoBrush));
        painter.setPen(shape.stroke.isValid() ? QPen(shape.stroke, shape.strokeWidth, Qt::SolidLine,
                                                     Qt::RoundCap, Qt::RoundJoin)
                                              : QPen(Qt::NoPen));
        painter.drawPath(shape.path);
    }
    return image;
}

}  // namespace pictures
