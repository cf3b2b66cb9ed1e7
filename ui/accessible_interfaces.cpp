// SPDX-License-Identifier: MIT
#include "accessible_interfaces.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QObject>
#include <QString>

#include "ui/choice_list_accessible.h"
#include "ui/once_per_process.h"
#include "ui/point.h"
#include "ui/points_label.h"
#include "ui/spoken_notice.h"
#include "ui/type_ahead_combo_box.h"

namespace ui {
namespace {

// The window, whose last child is its spoken notice.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(TForm1* window) : QAccessibleWidget(window, QAccessible::Window) {}

    // The notice takes the index just past the widget's own children: with three of those, the
    // count is 4 and child(3) is the notice. This method, child() and indexOfChild() must agree on
    // that place, or a walk down to the notice and back would break.
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        return index == QAccessibleWidget::childCount() ? notice()
                                                        : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // The null test keeps a null child from ever matching the notice.
        return child != nullptr && child == notice() ? QAccessibleWidget::childCount()
                                                     : QAccessibleWidget::indexOfChild(child);
    }

private:
    QAccessibleInterface* notice() const {
        // The cast holds because the constructor accepts nothing but a TForm1.
        return static_cast<TForm1*>(widget())->notice().accessible();
    }
};

// Qt asks with each class name of the object, most derived first; each object here is
// answered at the first asking.
QAccessibleInterface* WindowInterfaces(const QString& /*className*/, QObject* object) {
    if (auto* window = qobject_cast<TForm1*>(object)) {
        return new WindowAccessible(window);
    }
    if (auto* points = qobject_cast<PointsLabel*>(object)) {
        return PointsLabelAccessible(points);
    }
    if (auto* list = qobject_cast<TypeAheadComboBox*>(object)) {
        return new ChoiceListAccessible(list);
    }
    // The drop-down view is recognised by the list that owns it, not by a class of its own.
    if (TypeAheadComboBox* list = ListOfDropDownView(object)) {
        return new ChoiceEntriesAccessible(list->view(), list);
    }
    // Null leaves the object to Qt's other factories and its own interfaces.
    return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
    // Qt caches an object's interface once it is made, so this has to run before the first query
    // for these controls.
    OncePerProcess([] { QAccessible::installFactory(WindowInterfaces); });
}

}  // namespace ui
