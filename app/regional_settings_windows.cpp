// SPDX-License-Identifier: MIT
// Windows: the user changes the number format in the Region settings while the program
// runs, and the system then sends every top-level window WM_SETTINGCHANGE with "intl".
//
// The separator is read from the system itself rather than from QLocale::system(): Qt 6.4
// asks for LOCALE_SDECIMAL of the locale it found at its first use and never looks again
// which locale is the user's, so after a change of the format (English to German, say) it
// goes on giving the old locale's separator.

#include <windows.h>

#include <array>

#include "regional_settings.h"

namespace app::regional_settings {

QString DecimalSeparatorText() {
    // The system keeps at most three characters and the terminating zero.
    std::array<wchar_t, 8> separator{};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator.data(),
                                       static_cast<int>(separator.size()));
    return length > 0 ? QString::fromWCharArray(separator.data()) : QString();
}

bool AnnouncesChanges() { return true; }

bool IsChangeAnnouncement(const QByteArray& eventType, const void* message) {
    if (eventType != "windows_generic_MSG") {
        return false;
    }
    const auto& windowMessage = *static_cast<const MSG*>(message);
    // lParam names the part of the settings that changed; some senders leave it null.
    if (windowMessage.message != WM_SETTINGCHANGE || windowMessage.lParam == 0) {
        return false;
    }
    // The message's text travels as an address in lParam.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto* area = reinterpret_cast<const wchar_t*>(windowMessage.lParam);
    return CompareStringOrdinal(area, -1, L"intl", -1, TRUE) == CSTR_EQUAL;
}

}  // namespace app::regional_settings
