// SPDX-License-Identifier: MIT
// Starts the window as the program does, in this process's locale, scores the freestyle
// example (base 20.30 s, swim 24.50 s) and prints, as UTF-8, the decimal separator the
// application read and then the points the window shows. The decimal-separator test runs
// it under several locales.

#include <cstdio>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/decimal_separator.h"
#include "ui/point.h"

namespace {

void SetField(const TForm1& window, const char* name, const char* text) {
    window.findChild<QLineEdit*>(name)->setText(QString::fromLatin1(text));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const app::DecimalSeparatorTracker separator;
    TForm1 window([&separator] { return separator.current(); }, ui::ErrorReporter());

    SetField(window, "Edit1", "30");
    SetField(window, "Edit2", "20");
    SetField(window, "Edit3", "00");
    SetField(window, "Edit6", "50");
    SetField(window, "Edit5", "24");
    SetField(window, "Edit4", "0");
    window.findChild<QPushButton*>("Button1")->click();

    const QString shown = QString(QChar(separator.current())) + u'\n' +
                          window.findChild<QLabel*>("Label1")->text();
    // The test reads what is printed here: output that failed must not exit as success.
    if (std::fputs(shown.toUtf8().constData(), stdout) == EOF || std::fflush(stdout) == EOF) {
        return 1;
    }
    return 0;
}
