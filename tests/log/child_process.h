// SPDX-License-Identifier: MIT
#pragma once

// Saving the log in a forked child, so that a test can take privileges away or limit the
// file size without touching the test process. As root (CI runs as root) the child drops
// to the unprivileged user "nobody", for whom permissions are checked.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

namespace logtest {

inline constexpr uid_t kUnprivilegedUser = 65534;
inline constexpr gid_t kUnprivilegedGroup = 65534;

struct SaveOutcome {
    // "saved", the error's kind, or what went wrong in the child itself.
    std::string kind;
    std::u16string message;
};

// SIGPIPE and SIGXFSZ keep their default action in the child, which ends a process: the
// save itself must keep them from doing so.
struct ChildSettings {
    bool unprivileged = false;
    std::vector<gid_t> supplementaryGroups;   // of the unprivileged user
    std::optional<rlim_t> fileSizeLimit;      // bytes
    std::optional<rlim_t> addressSpaceLimit;  // bytes, as "ulimit -v" sets it
    // flock fails with ENOLCK, as on a file system without locks (a seccomp filter).
    bool withoutFileLocks = false;
    // Descriptors all but run out: the save may open one more, "lines.txt", and no other.
    bool oneDescriptorLeft = false;
    int frozenAfterMs = 60'000;  // a save still running then is reported as frozen
};

SaveOutcome SaveLogInChild(const std::u16string& log, const ChildSettings& settings);

// The same in two steps, for saves that run side by side or are killed on the way.
struct RunningSave {
    pid_t child = -1;
    int report = -1;  // the pipe the child reports on
    int frozenAfterMs = 0;
};
RunningSave StartSaveInChild(const std::u16string& log, const ChildSettings& settings);
// Reads the child's report and reaps it; a child killed meanwhile reports "child killed by
// signal ...".
SaveOutcome WaitForSave(const RunningSave& save);

// Whether the child can reach `path` once it has dropped its privileges: as root, every
// directory above it must let others search it. Tests skip (saying why) where not.
bool UnprivilegedChildCanReach(const std::filesystem::path& path);

// As root, gives `path` to the user the unprivileged child runs as; otherwise the test
// user owns it already.
void GiveToUnprivilegedUser(const std::filesystem::path& path);

}  // namespace logtest
