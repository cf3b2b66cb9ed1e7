// SPDX-License-Identifier: MIT
#pragma once

// The main window's designed tab order, for the tests that walk it.

#include <QStringList>
#include <QtTest>

#include "tests/support/window_design.h"

namespace windowtest {

// The designed tab order (window_design.h).
inline const QStringList kTabOrder = [] {
    QStringList order;
    for (const char* name : testsupport::design::kTabOrder) {
        order.append(QString::fromLatin1(name));
    }
    return order;
}();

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
