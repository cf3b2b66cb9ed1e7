// SPDX-License-Identifier: MIT
#include "save_decision.h"

namespace scoring {

TSaveChoice ChooseSaveMethod(const TSaveTarget& target) {
    using enum SaveMethod;
    if (target.exists && !target.isRegularFile) return {kWriteInto, "a device or pipe stays one"};
    if (!target.folderLetsSaverReplace) return {kRewriteInPlace, "the folder forbids a new file"};
    if (!target.temporaryFileMade) return {kRewriteInPlace, "no new file can be made"};
    if (!target.newFileTookContent) return {kRewriteInPlace, "the new file would not hold it"};
    if (!target.exists) return {kReplace, "nothing to keep"};
    if (target.nameIsLink) return {kRewriteInPlace, "the link stays a link"};
    if (target.linkCount != 1) return {kRewriteInPlace, "other names see it"};
    if (!target.newFileKeepsOwner) return {kRewriteInPlace, "its owner stays"};
    if (!target.newFileKeepsAttributes) return {kRewriteInPlace, "its ACL and attributes stay"};
    return {kReplace, "a new file keeps all a rewrite keeps, and is atomic"};
}

}  // namespace scoring
