// SPDX-License-Identifier: MIT
#pragma once

// The framed controls of the main window at their designed places, and a check of a
// picture of the window for each control's four frame edges, for the window's tests and
// the end-to-end runs of the program.
//
// A picture of the window at `factor` (device pixels per design pixel) shows a control in
// the device pixels its scaled corners round to, as Qt paints it. Each edge is a line of
// frame-coloured pixels (darker than the window's background and the controls' insides,
// which are near white) along the whole side but for the rounded corners, within the
// control's own device pixels and as deep as one design pixel from its border.

#include <cmath>

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

struct FramedControl {
    const char* name;
    QRect designedPlace;
};

// The window's fields, lists, buttons and log.
inline const QList<FramedControl>& FramedControls() {
    static const QList<FramedControl> controls = {
        {"Edit1", QRect(336, 428, 121, 23)},     {"Edit2", QRect(209, 427, 121, 23)},
        {"Button1", QRect(65, 184, 75, 25)},     {"Edit3", QRect(82, 428, 121, 23)},
        {"Edit4", QRect(146, 186, 121, 23)},     {"Edit5", QRect(273, 186, 121, 23)},
        {"Edit6", QRect(400, 186, 121, 23)},     {"ComboBox1", QRect(371, 143, 192, 23)},
        {"ComboBox2", QRect(192, 143, 145, 23)}, {"Memo1", QRect(8, 215, 555, 194)},
        {"Button2", QRect(1, 434, 75, 25)},
    };
    return controls;
}

inline bool IsFrameColoured(const QImage& picture, QPoint at) {
    return picture.valid(at) && qGray(picture.pixel(at)) < 215;
}

// The edges missing from the control at `designedPlace` in `picture`, each with how many of
// its pixels are not frame-coloured ("bottom at 139 of 139 pixels"); empty when all are whole.
inline QStringList MissingFrameEdges(const QImage& picture, const QRect& designedPlace,
                                     qreal factor) {
    const int left = qRound(designedPlace.left() * factor);
    const int top = qRound(designedPlace.top() * factor);
    const int right = qRound((designedPlace.right() + 1) * factor) - 1;
    const int bottom = qRound((designedPlace.bottom() + 1) * factor) - 1;
    const int depth = static_cast<int>(std::ceil(factor));
    const int corner = 3 * depth;
    struct Side {
        const char* name;
        QPoint start;   // the side's first pixel past the corner
        QPoint along;   // one pixel on along the side
        QPoint inward;  // one pixel into the control
        int length;
    };
    const QList<Side> sides = {
        {"top", {left + corner, top}, {1, 0}, {0, 1}, right - left + 1 - 2 * corner},
        {"bottom", {left + corner, bottom}, {1, 0}, {0, -1}, right - left + 1 - 2 * corner},
        {"left", {left, top + corner}, {0, 1}, {1, 0}, bottom - top + 1 - 2 * corner},
        {"right", {right, top + corner}, {0, 1}, {-1, 0}, bottom - top + 1 - 2 * corner},
    };
    QStringList missing;
    for (const Side& side : sides) {
        int gaps = 0;
        for (int step = 0; step < side.length; ++step) {
            bool seen = false;
            for (int in = 0; in < depth && !seen; ++in) {
                seen = IsFrameColoured(picture, side.start + side.along * step + side.inward * in);
            }
            gaps += seen ? 0 : 1;
        }
        if (gaps > 0) {
            missing.append(
                QString("%1 at %2 of %3 pixels").arg(side.name).arg(gaps).arg(side.length));
        }
    }
    return missing;
}

}  // namespace testsupport
