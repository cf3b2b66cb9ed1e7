// SPDX-License-Identifier: MIT
#pragma once

// The decimal separator of the user's regional settings, kept current.

#include <QObject>

namespace app {

// The separator QLocale::system() uses now: one UTF-16 character.
char16_t SystemDecimalSeparator();

// Holds the separator read at start-up and reads it again whenever the toolkit reports
// that the regional settings changed.
//
// What each system can report: Windows announces a change of its regional settings to
// running programs, and Qt turns that into a LocaleChange event. Linux has no such
// notice: the regional settings of a process are its LC_ALL / LC_NUMERIC / LANG
// environment at start, and nothing changes them from outside while it runs. There the
// separator is the one of the locale the program was started in; a LocaleChange event
// (for instance from QLocale::setDefault inside the program) is still honoured.
class DecimalSeparatorTracker : public QObject {
    Q_OBJECT

public:
    explicit DecimalSeparatorTracker(QObject* parent = nullptr);

    char16_t current() const { return current_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    char16_t current_;
};

}  // namespace app
