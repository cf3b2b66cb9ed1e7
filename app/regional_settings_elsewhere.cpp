// SPDX-License-Identifier: MIT
// Linux and the other Unix systems: the regional settings of a process are its LC_ALL /
// LC_NUMERIC / LANG environment at start, and nothing changes them from outside while it
// runs, so there is no announcement to wait for and Qt's reading of the start locale holds.

#include <QLocale>

#include "regional_settings.h"

namespace app::regional_settings {

QString DecimalSeparatorText() { return QLocale::system().decimalPoint(); }

bool AnnouncesChanges() { return false; }

bool IsChangeAnnouncement(const QByteArray& /*eventType*/, const void* /*message*/) {
    return false;
}

}  // namespace app::regional_settings
