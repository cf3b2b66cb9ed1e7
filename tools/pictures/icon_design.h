// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <QColor>
#include <QImage>
#include <QPainterPath>

namespace pictures {

// The application icon, a stopwatch whose face is half filled with waves, described once as
// a list of shapes on a 256 × 256 canvas. Both the PNGs and the SVG are made from this list,
// so the raster sizes and the scalable icon cannot drift apart.
struct IconShape {
    QPainterPath path;
    QColor fill;    // invalid: not filled
    QColor stroke;  // invalid: not stroked; strokes have round caps and joins
    qreal strokeWidth = 0;
    int smallestSize = 0;  // fine detail is left out of icons smaller than this many pixels
};

inline constexpr int kIconCanvas = 256;

std::vector<IconShape> iconShapes();

// The icon drawn at size × size pixels, with a transparent background.
QImage renderIcon(int size);

}  // namespace pictures
