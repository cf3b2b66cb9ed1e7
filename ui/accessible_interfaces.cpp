// SPDX-License-Identifier: MIT
#include "accessible_interfaces.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QObject>
#include <QString>

#include "ui/choice_list_accessible.h"
#include "ui/point.h"
#include "ui/points_label.h"
#include "ui/type_ahead_combo_box.h"

namespace ui {
namespace {

// Qt asks with each class name of the object, most derived first; each object here is
// answered at the first asking.
QAccessibleInterface* WindowInterfaces(const QString& /*className*/, QObject* object) {
    if (auto* window = qobject_cast<TForm1*>(object)) {
        return new QAccessibleWidget(window, QAccessible::Window);
    }
    if (auto* points = qobject_cast<PointsLabel*>(object)) {
        return PointsLabelAccessible(points);
    }
    if (auto* list = qobject_cast<TypeAheadComboBox*>(object)) {
        return new ChoiceListAccessible(list);
    }
    if (TypeAheadComboBox* list = ListOfDropDownView(object)) {
        return new ChoiceEntriesAccessible(list->view(), list);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(WindowInterfaces);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace ui
