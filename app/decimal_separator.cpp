// SPDX-License-Identifier: MIT
#include "decimal_separator.h"

#include <QCoreApplication>
#include <QEvent>

#include "regional_settings.h"

namespace app {

char16_t SystemDecimalSeparator() {
    const QString separator = regional_settings::DecimalSeparatorText();
    // The points text takes one character; every locale Qt and Windows ship uses one, and
    // of a longer one a user typed, the first is kept.
    return separator.isEmpty() ? u'.' : separator.front().unicode();
}

DecimalSeparatorTracker::DecimalSeparatorTracker(QObject* parent)
    : QObject(parent), current_(SystemDecimalSeparator()) {
    QCoreApplication::instance()->installEventFilter(this);
    // Removed again by QAbstractNativeEventFilter's destructor.
    if (regional_settings::AnnouncesChanges()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

bool DecimalSeparatorTracker::nativeEventFilter(const QByteArray& eventType, void* message,
                                                qintptr* /*result*/) {
    if (regional_settings::IsChangeAnnouncement(eventType, message)) {
        current_ = SystemDecimalSeparator();
    }
    // The message goes on to Qt and the window as before.
    return false;
}

bool DecimalSeparatorTracker::eventFilter(QObject* watched, QEvent* event) {
    // Whichever object the notice is delivered to, the next points text uses it.
    if (event->type() == QEvent::LocaleChange) {
        current_ = SystemDecimalSeparator();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace app
