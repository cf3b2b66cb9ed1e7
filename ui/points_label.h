// SPDX-License-Identifier: MIT
#pragma once

// The label that shows the points (Label1).
//
// For a screen reader it is a label named "امتیاز" and, once it shows points, "امتیاز: " and
// the points; its text is readable through the text interface. A change of the points is
// announced where it happens, without moving the focus: the name changes and the text is
// replaced, each with its event, so a reader that follows the label speaks the new points.

#include <QLabel>

class QAccessibleInterface;

namespace ui {

class PointsLabel : public QLabel {
    Q_OBJECT

public:
    explicit PointsLabel(QWidget* parent = nullptr);

    // Shows `points`, sized to them, and announces them.
    void showPoints(const QString& points);

    // The label's name for a screen reader, from the text it shows.
    void nameForScreenReaders();
};

// The interface screen readers get for a PointsLabel.
QAccessibleInterface* PointsLabelAccessible(PointsLabel* label);

}  // namespace ui
