// SPDX-License-Identifier: MIT
#include "banner.h"

#include <cmath>
#include <numbers>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "fonts.h"
#include "text_drawing.h"

namespace pictures {

namespace {

constexpr QSize kBannerSize(572, 134);
// The window shows only 571 columns; the right margin is measured from there.
constexpr int kVisibleWidth = 571;
// Left edge of the part of the banner that the reference-table thumbnail leaves free.
constexpr int kThumbnailRight = 8 + 178;

const QString kCompanyName = QStringLiteral("شرکت فناوری اطلاعات ساروکین");

constexpr QColor kDeepWater(8, 52, 110);
constexpr QColor kOpenWater(18, 94, 170);
constexpr QColor kFoam(255, 255, 255);

// A band of water whose top edge is a sine wave; everything below the edge is filled.
QPainterPath waveBand(qreal baseline, qreal amplitude, qreal wavelength, qreal phase) {
    QPainterPath path;
    path.moveTo(0, kBannerSize.height());
    for (int x = 0; x <= kBannerSize.width(); x += 2) {
        const qreal angle = 2 * std::numbers::pi * x / wavelength + phase;
        path.lineTo(x, baseline + amplitude * std::sin(angle));
    }
    path.lineTo(kBannerSize.width(), kBannerSize.height());
    path.closeSubpath();
    return path;
}

void paintSky(QPainter& painter) {
    QLinearGradient gradient(0, 0, 0, kBannerSize.height());
    gradient.setColorAt(0.0, kDeepWater);
    gradient.setColorAt(1.0, kOpenWater);
    painter.fillRect(QRect(QPoint(0, 0), kBannerSize), gradient);

    // A soft light behind the name.
    QRadialGradient glow(QPointF(440, 40), 190);
    glow.setColorAt(0.0, QColor(120, 190, 255, 90));
    glow.setColorAt(1.0, QColor(120, 190, 255, 0));
    painter.fillRect(QRect(QPoint(0, 0), kBannerSize), glow);
}

void paintBackWave(QPainter& painter) {
    painter.fillPath(waveBand(99, 3.0, 64, 0.0), QColor(64, 150, 230, 120));
}

void paintFrontWaves(QPainter& painter) {
    painter.fillPath(waveBand(107, 3.5, 90, 1.3), QColor(40, 130, 215, 200));
    painter.fillPath(waveBand(120, 3.0, 120, 2.4), QColor(90, 175, 240, 200));
}

// A freestyle swimmer heading right, in the style of a pictogram: head at the surface,
// one arm high over the water in its recovery arc, body and legs just under the surface.
void paintSwimmer(QPainter& painter) {
    const QColor white(255, 255, 255);

    // Body and legs first: the front waves drawn later wash over them.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(white, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(284, 103), QPointF(244, 106));
    painter.setPen(QPen(white, 6.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath legs;
    legs.moveTo(246, 106);
    legs.lineTo(218, 101);
    legs.moveTo(246, 106);
    legs.lineTo(220, 112);
    painter.drawPath(legs);

    // Recovery arm: shoulder, high elbow, hand reaching for the water ahead of the head.
    painter.setPen(QPen(white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath arm;
    arm.moveTo(282, 100);
    arm.cubicTo(282, 78, 296, 66, 308, 70);
    arm.cubicTo(318, 73, 326, 84, 330, 94);
    painter.drawPath(arm);

    painter.setPen(Qt::NoPen);
    painter.setBrush(white);
    painter.drawEllipse(QPointF(300, 95), 9, 8.5);

    // Spray off the kicking feet.
    painter.setBrush(QColor(255, 255, 255, 170));
    painter.drawEllipse(QPointF(208, 99), 2.2, 2.2);
    painter.drawEllipse(QPointF(203, 105), 1.8, 1.8);
    painter.drawEllipse(QPointF(210, 110), 1.6, 1.6);
}

// Lane rope floats along the far side of the pool.
void paintLaneRope(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    for (int x = kThumbnailRight + 6; x < kVisibleWidth; x += 14) {
        const bool red = (x / 14) % 2 == 0;
        painter.setBrush(red ? QColor(230, 80, 70, 150) : QColor(255, 255, 255, 130));
        painter.drawEllipse(QPointF(x, 88), 5.0, 2.3);
    }
}

void paintName(QPainter& painter) {
    constexpr Qt::Alignment kNameAlignment = Qt::AlignRight | Qt::AlignVCenter;
    const QFont font = exactFont(kPersianSerif, 30, QFont::Bold);

    const QRectF nameBox(kThumbnailRight, 14, kVisibleWidth - 18 - kThumbnailRight, 56);

    // A soft shadow keeps the name legible over the lighter glow.
    painter.setPen(QColor(0, 20, 50, 110));
    drawLine(painter, font, nameBox.translated(1.5, 2), kCompanyName, Qt::RightToLeft,
             kNameAlignment);
    painter.setPen(kFoam);
    drawLine(painter, font, nameBox, kCompanyName, Qt::RightToLeft, kNameAlignment);

    // A thin rule under the name, fading out to the left.
    QLinearGradient rule(kVisibleWidth - 18, 0, kVisibleWidth - 260, 0);
    rule.setColorAt(0.0, QColor(255, 255, 255, 200));
    rule.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(QRectF(kVisibleWidth - 260, 72, 242, 1.5), rule);
}

}  // namespace

QImage drawBanner() {
    QImage image(kBannerSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    paintSky(painter);
    paintLaneRope(painter);
    paintBackWave(painter);
    paintSwimmer(painter);
    paintFrontWaves(painter);
    paintName(painter);
    return image;
}

}  // namespace pictures
