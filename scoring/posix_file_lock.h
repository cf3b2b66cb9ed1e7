// SPDX-License-Identifier: MIT
#pragma once

// The lock every save holds on the file it saves, so that two saves never write at once.

namespace scoring {

enum class LockOutcome {
    kLocked,
    kNoLocksHere,  // the file system has no locks: the save goes on without one
    kTimedOut,     // another holds it still after some seconds
};

// Takes the exclusive lock on the open file, waiting a few seconds at most.
LockOutcome LockForSave(int fd);

}  // namespace scoring
