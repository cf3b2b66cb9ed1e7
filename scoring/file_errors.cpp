// SPDX-License-Identifier: MIT
#include "file_errors.h"

namespace scoring {

// Words the file errors, trimming the system's description at its end only.
std::u16string TrimSystemDescription(std::u16string_view description) {
    // Emptiness is tested first because back() needs a character; <= u' ' also takes control
    // characters, so "Denied.\r\n" gives "Denied" and "..." gives an empty text.
    while (!description.empty() && (description.back() <= u' ' || description.back() == u'.')) {
        description.remove_suffix(1);
    }
    return std::u16string(description);
}

EFCreateError FileCreateError(std::u16string_view fullPath, std::u16string_view systemDescription) {
    std::u16string message = u"Cannot create file \"";
    message += fullPath;
    message += u"\". ";
    message += TrimSystemDescription(systemDescription);
    return EFCreateError(std::move(message));
}

EWriteError StreamWriteError() { return EWriteError(u"Stream write error"); }

}  // namespace scoring
