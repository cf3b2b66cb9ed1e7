// SPDX-License-Identifier: MIT
#pragma once

// Who may do what with a file: its owner and group, its permission bits, its ACL and its
// other extended attributes. On Linux an ACL is the extended attribute
// system.posix_acl_access, so copying the attributes copies it.

namespace logfile {

struct RightsGiven {
    bool owner = false;       // owner and group
    bool attributes = false;  // ACL and extended attributes, exactly the earlier file's
};

// Gives the file `to` the owner, group, extended attributes (ACL included) and permission
// bits of `from`; says which it could give. Any attribute of `to` that `from` lacks (an ACL
// a folder's default ACL gave it) is taken away.
RightsGiven GiveRightsOf(int from, int to);

}  // namespace logfile
