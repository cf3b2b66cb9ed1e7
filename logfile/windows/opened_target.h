// SPDX-License-Identifier: MIT
#pragma once

// What a save finds under the name before it writes anything, and the file it opens there.

#include <string>

#include <windows.h>

#include "logfile/save_decision.h"
#include "handle.h"

namespace logfile {

struct OpenedTarget {
    std::wstring name;           // as given, in the current directory
    Handle file;                 // open for reading and writing where it exists
    DWORD attributes = 0;        // of the name itself (a link's own)
    bool createdBySave = false;  // a link that led nowhere made its file on opening
    bool isReadOnly = false;
    SaveFacts facts;
};

// Looks under the name and opens the file there, sharing nothing, so that no other program
// reads or writes it while the save does. A file another program holds (a sharing or lock
// violation) is tried again for a few seconds. Returns 0 or the system's error.
DWORD OpenSaveTarget(const std::wstring& name, OpenedTarget& target);

// Whether two files have the same owner; true where the file system has no owners (FAT).
bool SameOwner(HANDLE file, HANDLE other);

bool IsHeldElsewhere(DWORD error);
void WaitForHolder(int attempt);
bool HolderWaitIsOver(ULONGLONG start);

// Tries an operation again while another program holds the file: `attempt` returns 0 or
// the system's error. Gives up after the same few seconds as the opening.
template <class Attempt>
DWORD WhileHeldElsewhere(const Attempt& attempt) {
    const ULONGLONG start = ::GetTickCount64();
    for (int tries = 0;; ++tries) {
        const DWORD error = attempt();
        if (!IsHeldElsewhere(error) || HolderWaitIsOver(start)) return error;
        WaitForHolder(tries);
    }
}

}  // namespace logfile
