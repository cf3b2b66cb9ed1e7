// SPDX-License-Identifier: MIT
#pragma once

// Builds the main window for a test and finds its controls by name.

#include <memory>
#include <utility>

#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtTest>

#include "app/font_substitutions.h"
#include "ui/point.h"

namespace windowtest {

// A shown, active main window whose decimal separator is "." and whose fonts are the
// program's; its errors go to `reportError`.
inline std::unique_ptr<TForm1> ShowWindow(ui::ErrorReporter reportError = {}) {
    app::InstallFontSubstitutions();
    auto window = std::make_unique<TForm1>([] { return u'.'; }, std::move(reportError));
    window->show();
    if (!QTest::qWaitForWindowActive(window.get())) {
        qWarning("the main window did not become active");
    }
    return window;
}

template <typename Control = QWidget>
Control* Find(const QWidget& window, const QString& name) {
    auto* control = window.findChild<Control*>(name);
    if (!control) {
        qWarning("no control %s of the expected kind", qPrintable(name));
    }
    return control;
}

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
