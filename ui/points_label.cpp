// SPDX-License-Identifier: MIT
#include "points_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>

#include "ui/label_sizing.h"

namespace ui {
namespace {

QString PointsName() { return QStringLiteral("امتیاز"); }

// A read-only text interface over the label's text, which Qt's own label interface lacks.
class PointsLabelInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PointsLabelInterface(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    // Assistive technology reaches the text functions only through this cast; other interface
    // types are left to the base class.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // The text interface: the points, one line, nothing selectable.
    void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    QString text(int startOffset, int endOffset) const override {
        // endOffset is exclusive: offsets 1 and 3 give mid(1, 2), the second and third characters.
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    QRect characterRect(int offset) const override {
        const QString text = shown();
        // The offset just past the last character has no rectangle either.
        if (offset < 0 || offset >= text.size()) {
            return {};
        }
        const QFontMetrics metrics(label()->font());
        // A character starts where the text before it ends: for offset 2, the advance of the first
        // two characters added to the left edge of the contents.
        const int left =
            label()->contentsRect().left() + metrics.horizontalAdvance(text.left(offset));
        const QRect inLabel(left, label()->contentsRect().top(),
                            metrics.horizontalAdvance(text.at(offset)), metrics.height());
        return {label()->mapToGlobal(inLabel.topLeft()), inLabel.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QString text = shown();
        // characterRect answers in screen coordinates, so the point must be given in them too. A
        // point that meets no character yields -1.
        for (int offset = 0; offset < text.size(); ++offset) {
            if (characterRect(offset).contains(point)) {
                return offset;
            }
        }
        return -1;
    }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

    using QAccessibleWidget::text;

private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
    QString shown() const { return label()->text(); }
};

}  // namespace

PointsLabel::PointsLabel(QWidget* parent) : QLabel(parent) {}

void PointsLabel::showPoints(const QString& points) {
    // Read before setText overwrites it; the update event needs the old text.
    const QString before = text();
    setText(points);
    // Fitting and naming both read the label's text, so they must follow setText.
    FitLabelToText(*this);
    nameForScreenReaders();  // sends the name change
    // Nothing is sent when a calculation gives the same points again. Otherwise the event reports
    // the whole old text, from position 0, as replaced by the new one.
    if (QAccessible::isActive() && before != points) {
        QAccessibleTextUpdateEvent replaced(this, 0, before, points);
        QAccessible::updateAccessibility(&replaced);
    }
}

void PointsLabel::nameForScreenReaders() {
    const QString points = text();
    // Points of 850 give the name, a colon and 850; an empty label gets the bare name with no
    // trailing colon.
    setAccessibleName(points.isEmpty() ? PointsName()
                                       : PointsName() + QStringLiteral(": ") + points);
}

QAccessibleInterface* PointsLabelAccessible(PointsLabel* label) {
    // Each call allocates a new interface, and no reference to it is kept here.
    return new PointsLabelInterface(label);
}

}  // namespace ui
