#pragma once

// Builds the main window for a test and finds its controls by name.

#include <memory>

#include <QString>
#include <QWidget>
#include <QtTest>

#include "ui/point.h"

namespace windowtest {

// A shown, active main window whose decimal separator is ".".
inline std::unique_ptr<TForm1> ShowWindow() {
    auto window = std::make_unique<TForm1>([] { return u'.'; });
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

}  // namespace windowtest
