// SPDX-License-Identifier: MIT
#pragma once

// The decimal separator of the user's regional settings, kept current.

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace app {

// The separator of the user's regional settings as the system gives it now: one UTF-16
// character. Start-up and every later reading take it from here.
char16_t SystemDecimalSeparator();

// Holds the separator read at start-up and reads it again whenever the system announces
// that the user changed the regional settings.
//
// What each system can announce: Windows sends every top-level window WM_SETTINGCHANGE
// naming "intl"; Qt 6 acts on that message only for its colour scheme and sends no
// LocaleChange event for it, so the tracker watches the native messages itself. Linux has
// no such notice: the regional settings of a process are its LC_ALL / LC_NUMERIC / LANG
// environment at start, and nothing changes them from outside while it runs. There the
// separator is the one of the locale the program was started in. A LocaleChange event (Qt
// sends one to a widget whose locale is set) is honoured everywhere.
class DecimalSeparatorTracker : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit DecimalSeparatorTracker(QObject* parent = nullptr);

    char16_t current() const { return current_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    char16_t current_;
};

}  // namespace app
