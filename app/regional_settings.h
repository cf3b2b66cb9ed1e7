// SPDX-License-Identifier: MIT
#pragma once

// What each system tells a running program of the user's regional settings: the number
// format as it stands now, and whether (and by which message) it announces a change. One
// source file per system: regional_settings_windows.cpp, regional_settings_elsewhere.cpp.

#include <QByteArray>
#include <QString>

namespace app::regional_settings {

// The decimal separator as the system gives it at this moment, read afresh on every call;
// empty if it gives none.
QString DecimalSeparatorText();

// Whether the system sends running programs a message when the user changes the settings.
bool AnnouncesChanges();

// Whether a native message (as a QAbstractNativeEventFilter receives it) is that
// announcement.
bool IsChangeAnnouncement(const QByteArray& eventType, const void* message);

}  // namespace app::regional_settings
