// Prints, as UTF-8, the decimal separator the program would use in this process's
// locale; the decimal-separator test starts it under several locales.

#include <cstdio>

#include <QCoreApplication>

#include "app/decimal_separator.h"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const app::DecimalSeparatorTracker separator;
    std::fputs(QString(QChar(separator.current())).toUtf8().constData(), stdout);
    return 0;
}
