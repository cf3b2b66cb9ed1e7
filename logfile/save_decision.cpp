// SPDX-License-Identifier: MIT
#include "save_decision.h"

namespace logfile {

SaveMethod ChooseSaveMethod(const SaveFacts& facts) {
    using enum SaveMethod;
    // clang-format off
    if (facts.exists && !facts.isRegularFile) return kWriteInto;  // a device or pipe stays one
    if (!facts.folderLetsSaverReplace) return kRewriteInPlace;    // the folder forbids a new file
    if (!facts.temporaryFileMade) return kRewriteInPlace;         // no new file can be made
    if (!facts.newFileTookContent) return kRewriteInPlace;        // the new file would not hold it
    if (!facts.exists) return kReplace;                           // nothing to keep
    if (facts.nameIsLink) return kRewriteInPlace;                 // the link stays a link
    if (facts.linkCount != 1) return kRewriteInPlace;             // other names see it
    if (!facts.newFileKeepsOwner) return kRewriteInPlace;         // its owner stays
    if (!facts.newFileKeepsAttributes) return kRewriteInPlace;    // its ACL and attributes stay
    return kReplace;  // a new file keeps all a rewrite keeps, and is atomic
    // clang-format on
}

}  // namespace logfile
