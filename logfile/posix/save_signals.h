// SPDX-License-Identifier: MIT
#pragma once

// SIGPIPE (the reader of a pipe left) and SIGXFSZ (the file-size limit was reached) end a
// process by default. Held back in this thread while a save writes, the write fails with
// EPIPE or EFBIG instead and the save reports a write error; a signal the save raised is
// taken off before the caller's mask comes back. This keeps the save safe for any caller,
// whatever it has done with these signals.

#include <csignal>

namespace logfile {

class SaveSignalsHeldBack {
public:
    SaveSignalsHeldBack();
    SaveSignalsHeldBack(const SaveSignalsHeldBack&) = delete;
    SaveSignalsHeldBack& operator=(const SaveSignalsHeldBack&) = delete;
    ~SaveSignalsHeldBack();

private:
    sigset_t signals_{};
    sigset_t pendingBefore_{};
    sigset_t callerMask_{};
};

}  // namespace logfile
