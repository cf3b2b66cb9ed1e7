// SPDX-License-Identifier: MIT
// The save that killed_save_windows_test kills: saves the test's new log into "lines.txt" in
// the folder it is given, and tells the test through two named events when the save starts
// and when it is done.
//   save_log_windows_child FOLDER EVENTS
// EVENTS names the events EVENTS.ready and EVENTS.saved, which the test made.

#include <string>

#include <windows.h>

#include "logfile/log_file.h"
#include "scoring/errors.h"
#include "windows_kill_logs.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 || ::SetCurrentDirectoryW(argv[1]) == FALSE) return 2;
    const std::wstring events = argv[2];
    const HANDLE ready = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, (events + L".ready").c_str());
    const HANDLE saved = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, (events + L".saved").c_str());
    if (ready == nullptr || saved == nullptr) return 3;
    const std::u16string log = KillTestNewLog();
    ::SetEvent(ready);
    try {
        logfile::SaveLog(log);
    } catch (const scoring::EFCreateError&) {
        return 4;
    } catch (const scoring::EWriteError&) {
        return 5;
    }
    ::SetEvent(saved);
    return 0;
}
