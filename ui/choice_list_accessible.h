// SPDX-License-Identifier: MIT
#pragma once

// A list (TypeAheadComboBox) as a screen reader meets it.
//
// The list is a combo box named by its purpose (the accessible name the window gives it),
// whatever entry is chosen; its value is the chosen entry's text, and its text what its
// box shows: that entry, or the prompt while none is chosen (so a flat review reads it
// as the screen shows it). Its children are its
// entries, as a list, then its edit part. Each entry says whether it is the chosen one
// (selected), is shown and focused only while the drop-down is open, and offers one
// action, Press, which chooses it exactly as a click on it in the drop-down does. The
// list's own action opens or closes the drop-down. While a modal box is open over the
// window, no action does anything.
//
// Qt's own interfaces name a list after its chosen text on Linux, give the entries only a
// Toggle that chooses nothing, and leave an entry of a drop-down once opened focused.

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QList>
#include <QPointer>

#include "ui/shown_text_accessible.h"

class QAbstractItemView;

namespace ui {

class TypeAheadComboBox;

class ChoiceListAccessible : public QAccessibleWidget, public ShownTextAccessible {
public:
    explicit ChoiceListAccessible(TypeAheadComboBox* list);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    using ShownTextAccessible::text;
    // The text the closed box shows: the chosen entry (or what is typed), or the prompt.
    QString shownText() const override;
    QWidget* drawnIn() const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

private:
    TypeAheadComboBox* list() const;
};

// The entries of a list, standing for its drop-down's view (so the view's focus events
// reach these entries). Owns the entries' interfaces.
class ChoiceEntriesAccessible : public QAccessibleObject {
public:
    ChoiceEntriesAccessible(QAbstractItemView* view, TypeAheadComboBox* list);
    ~ChoiceEntriesAccessible() override;
    ChoiceEntriesAccessible(const ChoiceEntriesAccessible&) = delete;
    ChoiceEntriesAccessible& operator=(const ChoiceEntriesAccessible&) = delete;

    bool isValid() const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text kind) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    QPointer<TypeAheadComboBox> list_;
    mutable QList<QAccessible::Id> entries_;  // registered lazily, 0 until asked for
};

// The drop-down's view of `list` when `object` is it, else nullptr.
TypeAheadComboBox* ListOfDropDownView(QObject* object);

}  // namespace ui
