// SPDX-License-Identifier: MIT
#include "points_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/accessible_names.h"
#include "ui/label_sizing.h"
#include "ui/shown_text_accessible.h"

namespace ui {
namespace {

// A read-only text interface over the label's text, which Qt's own label interface lacks.
class PointsLabelInterface : public QAccessibleWidget, public ShownTextAccessible {
public:
    explicit PointsLabelInterface(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The caller gets a bare void pointer, so the cast to the text base must happen here,
        // where the compiler can still adjust the address for the second base class.
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString shownText() const override { return static_cast<QLabel*>(widget())->text(); }
    QWidget* drawnIn() const override { return widget(); }

    using QAccessibleWidget::text;
    using ShownTextAccessible::text;
};

}  // namespace

PointsLabel::PointsLabel(QWidget* parent) : QLabel(parent) {}

void PointsLabel::showPoints(const QString& points) {
    // Read before setText overwrites it: the event below needs the replaced text, and comparing
    // the two tells whether anything changed.
    const QString before = text();
    setText(points);
    FitLabelToText(*this);
    nameForScreenReaders();  // sends the name change
    // Sent last, so a reader that asks back on the event already finds the new text, size and
    // name. Calculating the same points twice sends no text update.
    if (QAccessible::isActive() && before != points) {
        QAccessibleTextUpdateEvent replaced(this, 0, before, points);
        QAccessible::updateAccessibility(&replaced);
    }
}

void PointsLabel::nameForScreenReaders() {
    const QString points = text();
    setAccessibleName(points.isEmpty() ? names::kPoints.toString()
                                       : names::kPoints.toString() + QStringLiteral(": ") + points);
}

// Each call makes a new interface, which nothing here keeps or deletes.
QAccessibleInterface* PointsLabelAccessible(PointsLabel* label) {
    return new PointsLabelInterface(label);
}

}  // namespace ui
