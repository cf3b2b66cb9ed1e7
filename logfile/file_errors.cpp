// SPDX-License-Identifier: MIT
#include "file_errors.h"

namespace logfile {

// Cuts only from the back, so periods and blanks inside the text stay: "Disk error 5.1. \r\n"
// becomes "Disk error 5.1". Text made only of such characters comes back empty.
std::u16string TrimSystemDescription(std::u16string_view description) {
    // The empty test must come first, since back() on an empty view is undefined. Comparing with
    // the space also catches tabs, CR, LF and other control characters.
    while (!description.empty() && (description.back() <= u' ' || description.back() == u'.')) {
        description.remove_suffix(1);
    }
    return std::u16string(description);
}

scoring::EFCreateError FileCreateError(std::u16string_view fullPath,
                                       std::u16string_view systemDescription) {
    std::u16string message = u"Cannot create file \"";
    message += fullPath;
    message += u"\". ";
    message += TrimSystemDescription(systemDescription);
    return scoring::EFCreateError(std::move(message));
}

scoring::EWriteError StreamWriteError() { return scoring::EWriteError(u"Stream write error"); }

scoring::EFCreateError NoBackupError(std::u16string_view fullPath,
                                     std::u16string_view systemDescription) {
    std::u16string description =
        u"No backup of the earlier file could be made, so it was left as it was: ";
    // FileCreateError trims the joined text again. That changes nothing unless the description
    // trimmed to empty; then the blank after the colon goes too.
    description += TrimSystemDescription(systemDescription);
    return FileCreateError(fullPath, description);
}

scoring::EWriteError BackupKeptError(std::u16string_view backupPath) {
    std::u16string message = u"Stream write error. The earlier file is kept in \"";
    message += backupPath;
    message += u"\"";
    return scoring::EWriteError(std::move(message));
}

scoring::EWriteError UnconfirmedSaveError(std::u16string_view fullPath,
                                          std::u16string_view systemDescription,
                                          std::u16string_view backupPath) {
    std::u16string message = u"Stream write error. The new file is in place in \"";
    message += fullPath;
    message += u"\", but the system did not confirm that it is on the disk: ";
    message += TrimSystemDescription(systemDescription);
    // An empty backupPath means no backup to name, so the message ends with the description.
    // Otherwise the trimmed description lets ". The earlier" supply the single period between the
    // sentences.
    if (!backupPath.empty()) {
        message += u". The earlier file is kept in \"";
        message += backupPath;
        message += u"\"";
    }
    return scoring::EWriteError(std::move(message));
}

}  // namespace logfile
