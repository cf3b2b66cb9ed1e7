// SPDX-License-Identifier: MIT
#include "save_signals.h"

#include <ctime>
#include <initializer_list>

#include <pthread.h>

namespace logfile {

// Notes which signals are already pending before it blocks the two, so that the destructor can
// take off only those that arrived in between.
SaveSignalsHeldBack::SaveSignalsHeldBack() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGPIPE);
    sigaddset(&signals_, SIGXFSZ);
    sigemptyset(&pendingBefore_);
    sigpending(&pendingBefore_);
    pthread_sigmask(SIG_BLOCK, &signals_, &callerMask_);
}

SaveSignalsHeldBack::~SaveSignalsHeldBack() {
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    for (const int signal : {SIGPIPE, SIGXFSZ}) {
        // One that was pending before the save is the caller's and stays pending.
        if (sigismember(&pending, signal) == 1 && sigismember(&pendingBefore_, signal) == 0) {
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, signal);
            const timespec noWait{};
            sigtimedwait(&one, nullptr, &noWait);
        }
    }
    // Comes last, because a signal still pending is delivered as soon as it is unblocked.
    pthread_sigmask(SIG_SETMASK, &callerMask_, nullptr);
}

}  // namespace logfile
