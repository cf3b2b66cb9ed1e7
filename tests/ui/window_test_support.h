// SPDX-License-Identifier: MIT
#pragma once

// The main window's designed tab order, for the tests that walk it.

#include <QStringList>
#include <QtTest>

namespace windowtest {

// The designed tab order.
inline const QStringList kTabOrder = {"Edit1", "Edit2",     "Button1",   "Edit3", "Edit4",  "Edit5",
                                      "Edit6", "ComboBox1", "ComboBox2", "Memo1", "Button2"};

// Data rows for a walk through the tab order from Edit1: forwards with Tab, backwards with
// Shift+Tab (Edit1, then Button2, Memo1, ...).
inline void AddTabWalkRows() {
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("expectedOrder");
    QStringList backwards(kTabOrder.rbegin(), kTabOrder.rend());
    backwards.prepend(backwards.takeLast());
    QTest::newRow("Tab") << Qt::KeyboardModifiers() << kTabOrder;
    QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier) << backwards;
}

}  // namespace windowtest
