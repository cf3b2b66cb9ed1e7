// SPDX-License-Identifier: MIT
#pragma once

// The messages of the two file errors (scoring/errors.h), shared by each system's save.

#include <string>
#include <string_view>

#include "scoring/errors.h"

namespace logfile {

// An operating system's description of a failure, without the trailing blanks, line
// breaks and periods it usually ends with (the error box adds its own period).
std::u16string TrimSystemDescription(std::u16string_view description);

// "Cannot create file "<fullPath>". <description, trimmed>".
scoring::EFCreateError FileCreateError(std::u16string_view fullPath,
                                       std::u16string_view systemDescription);

// "Stream write error".
scoring::EWriteError StreamWriteError();

// A save that would rewrite the file in place but could put a copy of the earlier file on
// no disk refuses before it writes anything: "Cannot create file "<fullPath>". No backup of
// the earlier file could be made, so it was left as it was: <description, trimmed>".
scoring::EFCreateError NoBackupError(std::u16string_view fullPath,
                                     std::u16string_view systemDescription);

// A rewrite that stopped short and could not put the earlier bytes back leaves them in the
// backup, and says where: "Stream write error. The earlier file is kept in "<backupPath>"".
scoring::EWriteError BackupKeptError(std::u16string_view backupPath);

// The new content is in place, but a step after it failed (the flush of its folder's entry,
// the closing of the rewritten file), so the system did not confirm that it would outlive a
// power loss: "Stream write error. The new file is in place in "<fullPath>", but the system
// did not confirm that it is on the disk: <description, trimmed>", and where a rewrite in
// place kept one, ". The earlier file is kept in "<backupPath>"".
scoring::EWriteError UnconfirmedSaveError(std::u16string_view fullPath,
                                          std::u16string_view systemDescription,
                                          std::u16string_view backupPath);

}  // namespace logfile
