// SPDX-License-Identifier: MIT
#include "choice_list_accessible.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "ui/modal_box.h"
#include "ui/type_ahead_combo_box.h"

namespace ui {
namespace {

// Presents a type-ahead combo box to screen readers as a tree: the list has its drop-down view and
// its edit part as children, and the view has one child per entry. Entry interfaces are made when
// first asked for, registered with Qt and kept by id until the view's interface is destroyed.
// Whether the drop-down view is visible, which this function tells, decides the expanded state,
// the entries' visibility and focus, and their screen rectangles. The list's actions and an
// entry's press do nothing while a modal box is open over the list.
bool DropDownOpen(const TypeAheadComboBox& list) { return list.view()->isVisible(); }

// One entry of a list.
class ChoiceEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ChoiceEntryAccessible(TypeAheadComboBox* list, int row) : list_(list), row_(row) {}

    // An entry stands for a row number, not a text: the one for row 5 turns invalid when the list
    // shrinks to five entries, and valid again if it grows back.
    bool isValid() const override { return !list_.isNull() && row_ < list_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return list_ && list_->window() ? list_->window()->windowHandle() : nullptr;
    }
    // The parent is the view's interface, not the list's, to match
    // ChoiceEntriesAccessible::child().
    QAccessibleInterface* parent() const override {
        return list_ ? QAccessible::queryAccessibleInterface(list_->view()) : nullptr;
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && isValid() ? list_->itemText(row_) : QString();
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}

    QRect rect() const override {
        if (!isValid() || !DropDownOpen(*list_)) {
            return {};
        }
        const QAbstractItemView* view = list_->view();
        const QRect inView = view->visualRect(view->model()->index(row_, list_->modelColumn()));
        // visualRect() answers in viewport coordinates, so the viewport does the mapping; the view
        // itself would be off by any frame.
        return {view->viewport()->mapToGlobal(inView.topLeft()), inView.size()};
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool open = DropDownOpen(*list_);
        state.selectable = true;
        // Selected means the list's chosen entry, focused the row highlighted in the open
        // drop-down. With row 2 chosen and the highlight moved to row 4, row 2 is selected and row
        // 4 focused.
        state.selected = list_->currentIndex() == row_;
        state.focusable = true;
        state.focused =
            open && list_->view()->hasFocus() && list_->view()->currentIndex().row() == row_;
        state.invisible = !open;
        state.offscreen = !open;
        state.disabled = !list_->isEnabled();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: with two base classes, the action part lies at another address than
        // the object's first base, and a void pointer can't be adjusted later.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // isValid() has to come before the modal check, which dereferences the list.
        if (action == pressAction() && isValid() && !ModalBoxOpenOver(*list_)) {
            list_->choose(row_);
        }
    }
    QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }

private:
    // Turns null when the list is destroyed, which Qt's cache may let this interface outlive.
    QPointer<TypeAheadComboBox> list_;
    int row_;
};

}  // namespace

ChoiceListAccessible::ChoiceListAccessible(TypeAheadComboBox* list)
    : QAccessibleWidget(list, QAccessible::ComboBox) {}

TypeAheadComboBox* ChoiceListAccessible::list() const {
    return static_cast<TypeAheadComboBox*>(widget());
}

void* ChoiceListAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

// An empty edit part shows the prompt, so the prompt is what counts as its text.
QString ChoiceListAccessible::shownText() const {
    const QString typed = list()->lineEdit()->text();
    return typed.isEmpty() ? list()->placeholderText() : typed;
}

QWidget* ChoiceListAccessible::drawnIn() const { return list()->lineEdit(); }

QString ChoiceListAccessible::text(QAccessible::Text kind) const {
    // The value is the chosen entry, not what is typed; with no choice (index -1) it is empty.
    if (kind == QAccessible::Value) {
        return list()->currentIndex() < 0 ? QString() : list()->itemText(list()->currentIndex());
    }
    return QAccessibleWidget::text(kind);  // the name and description the window gave it
}

QAccessible::State ChoiceListAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = DropDownOpen(*list());
    state.collapsed = !state.expanded;
    state.editable = true;
    state.hasPopup = true;
    return state;
}

// The view is child 0 and the edit part child 1; child() and indexOfChild() keep the same order.
int ChoiceListAccessible::childCount() const { return 2; }

QAccessibleInterface* ChoiceListAccessible::child(int index) const {
    switch (index) {
        case 0:
            return QAccessible::queryAccessibleInterface(list()->view());
        case 1:
            return QAccessible::queryAccessibleInterface(list()->lineEdit());
        default:
            return nullptr;
    }
}

int ChoiceListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr) {
        return -1;
    }
    // Children are compared by the object behind them. An entry has a null object, so it matches
    // neither and gives -1.
    if (child->object() == list()->view()) {
        return 0;
    }
    return child->object() == list()->lineEdit() ? 1 : -1;
}

// Only the edit part is found by position here; points over the open drop-down are answered by
// ChoiceEntriesAccessible::childAt().
QAccessibleInterface* ChoiceListAccessible::childAt(int x, int y) const {
    const QPoint inLineEdit = list()->lineEdit()->mapFromGlobal(QPoint(x, y));
    return list()->lineEdit()->rect().contains(inLineEdit) ? child(1) : nullptr;
}

QStringList ChoiceListAccessible::actionNames() const {
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
}

void ChoiceListAccessible::doAction(const QString& action) {
    // An accessibility action arrives as a direct call, not as the mouse or key input a modal box
    // holds back, so it is checked here.
    if (ModalBoxOpenOver(*list())) {
        return;
    }
    if (action != showMenuAction()) {
        QAccessibleWidget::doAction(action);
        return;
    }
    if (DropDownOpen(*list())) {
        list()->hidePopup();
    } else {
        list()->showPopup();
    }
}

QStringList ChoiceListAccessible::keyBindingsForAction(const QString& action) const {
    return action == showMenuAction() ? QStringList{QStringLiteral("Alt+Down")}
                                      : QAccessibleWidget::keyBindingsForAction(action);
}

ChoiceEntriesAccessible::ChoiceEntriesAccessible(QAbstractItemView* view, TypeAheadComboBox* list)
    : QAccessibleObject(view), list_(list) {}

// The entries have no QObject whose destruction would remove them from Qt's cache, so they are
// deleted here by id. An id of 0 marks a row never asked for.
ChoiceEntriesAccessible::~ChoiceEntriesAccessible() {
    for (const QAccessible::Id id : entries_) {
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
}

bool ChoiceEntriesAccessible::isValid() const {
    return QAccessibleObject::isValid() && !list_.isNull();
}

QAccessibleInterface* ChoiceEntriesAccessible::parent() const {
    return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
}

int ChoiceEntriesAccessible::childCount() const { return list_ ? list_->count() : 0; }

QAccessibleInterface* ChoiceEntriesAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    // Grows only as far as needed: asking for row 4 first makes five slots, with rows 0 to 3 still
    // 0.
    if (entries_.size() <= index) {
        entries_.resize(index + 1, 0);
    }
    if (entries_[index] == 0) {
        // Registering hands the interface to Qt's cache; keeping the id makes later calls return
        // the same interface for the row.
        entries_[index] = QAccessible::registerAccessibleInterface(
            new ChoiceEntryAccessible(list_.data(), static_cast<int>(index)));
    }
    return QAccessible::accessibleInterface(entries_[index]);
}

// Searching the entries already made is enough, since an interface handed out by child() has its
// id stored.
int ChoiceEntriesAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (qsizetype index = 0; index < entries_.size(); ++index) {
        if (entries_[index] != 0 && QAccessible::accessibleInterface(entries_[index]) == child) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

QAccessibleInterface* ChoiceEntriesAccessible::focusChild() const {
    if (!list_ || !DropDownOpen(*list_) || !list_->view()->hasFocus()) {
        return nullptr;
    }
    // Without a current entry the row is -1, which child() turns into null.
    return child(list_->view()->currentIndex().row());
}

QAccessibleInterface* ChoiceEntriesAccessible::childAt(int x, int y) const {
    if (!list_ || !DropDownOpen(*list_)) {
        return nullptr;
    }
    const QAbstractItemView* view = list_->view();
    // A point below the last entry gives an invalid index with row -1, and so null.
    return child(view->indexAt(view->viewport()->mapFromGlobal(QPoint(x, y))).row());
}

QString ChoiceEntriesAccessible::text(QAccessible::Text kind) const {
    // The entries' container takes the list's own name.
    return list_ && kind == QAccessible::Name ? list_->accessibleName() : QString();
}

QRect ChoiceEntriesAccessible::rect() const {
    if (!list_ || !DropDownOpen(*list_)) {
        return {};
    }
    const auto* view = static_cast<const QWidget*>(object());
    // Covers the whole view with its frame, unlike an entry's rectangle, which is mapped from the
    // viewport.
    return {view->mapToGlobal(QPoint(0, 0)), view->size()};
}

QAccessible::Role ChoiceEntriesAccessible::role() const { return QAccessible::List; }

QAccessible::State ChoiceEntriesAccessible::state() const {
    QAccessible::State state;
    const bool open = !list_.isNull() && DropDownOpen(*list_);
    state.invisible = !open;
    state.offscreen = !open;
    state.multiSelectable = false;
    return state;
}

TypeAheadComboBox* ListOfDropDownView(QObject* object) {
    auto* view = qobject_cast<QAbstractItemView*>(object);
    if (view == nullptr) {
        return nullptr;
    }
    // The view sits in the drop-down's container, a child window of the list.
    for (QObject* ancestor = view->parent(); ancestor != nullptr; ancestor = ancestor->parent()) {
        if (auto* list = qobject_cast<TypeAheadComboBox*>(ancestor)) {
            // The nearest list above decides. Another item view inside it is not its drop-down and
            // gives null, so the factory doesn't claim it.
            return list->view() == view ? list : nullptr;
        }
    }
    return nullptr;
}

}  // namespace ui
