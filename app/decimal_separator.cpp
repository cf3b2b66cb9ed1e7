// SPDX-License-Identifier: MIT
#include "decimal_separator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

namespace app {

char16_t SystemDecimalSeparator() {
    const QString separator = QLocale::system().decimalPoint();
    // Qt 6 returns a string; every locale it knows uses a single UTF-16 character.
    return separator.isEmpty() ? u'.' : separator.front().unicode();
}

DecimalSeparatorTracker::DecimalSeparatorTracker(QObject* parent)
    : QObject(parent), current_(SystemDecimalSeparator()) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool DecimalSeparatorTracker::eventFilter(QObject* watched, QEvent* event) {
    // Whichever object the notice is delivered to, the next points text uses it.
    if (event->type() == QEvent::LocaleChange) {
        current_ = SystemDecimalSeparator();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace app
