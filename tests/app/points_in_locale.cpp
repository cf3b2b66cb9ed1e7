// SPDX-License-Identifier: MIT
// Starts the window as the program does, in this process's locale, scores the freestyle
// example (base 20.30 s, swim 24.50 s) and prints, as UTF-8, the decimal separator the
// application read and then the points the window shows. The decimal-separator test runs
// it under several locales.

#include <cstdio>

#include <QApplication>

#include "app/decimal_separator.h"
#include "tests/support/window_driver.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const app::DecimalSeparatorTracker separator;
    testsupport::WindowDriver window([&separator] { return separator.current(); });
    window.fillInFreestyle();
    window.clickCalculate();

    const QString shown = QString(QChar(separator.current())) + u'\n' + window.points();
    // The test reads what is printed here: output that failed must not exit as success.
    if (std::fputs(shown.toUtf8().constData(), stdout) == EOF || std::fflush(stdout) == EOF) {
        return 1;
    }
    return 0;
}
