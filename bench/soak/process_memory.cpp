// SPDX-License-Identifier: MIT
#include "process_memory.h"

#include <fstream>
#include <sstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace soak {

// Takes resident sizes from the kernel's status file and heap use from glibc. A figure whose
// source is not available keeps its default.
MemoryFigures ReadMemoryFigures() {
    MemoryFigures figures;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string name;
        std::int64_t kibibytes = 0;
        // Splits "VmRSS:   5120 kB" into the name, colon included, and 5120; the unit is left
        // unread.
        fields >> name >> kibibytes;
        if (name == "VmHWM:") {
            figures.peakResidentKiB = kibibytes;
        } else if (name == "VmRSS:") {
            figures.residentKiB = kibibytes;
        }
    }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33) && !defined(__SANITIZE_ADDRESS__)
    const struct mallinfo2 heap = ::mallinfo2();
    // hblkhd adds the blocks glibc maps directly with mmap, typically large ones, which uordblks
    // leaves out.
    figures.heapInUseBytes = static_cast<std::int64_t>(heap.uordblks + heap.hblkhd);
#endif
    return figures;
}

void ReturnFreedHeapToSystem() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

}  // namespace soak
