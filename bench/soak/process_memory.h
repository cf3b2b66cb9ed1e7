// SPDX-License-Identifier: MIT
#pragma once

// The process's memory as the kernel and the allocator see it.

#include <cstdint>

namespace soak {

struct MemoryFigures {
    std::int64_t peakResidentKiB = 0;  // VmHWM of /proc/self/status
    std::int64_t residentKiB = 0;      // VmRSS
    std::int64_t heapInUseBytes = -1;  // bytes the C allocator has handed out; -1 where unknown
};

// Under AddressSanitizer the resident size holds its shadow memory and the freed blocks
// it keeps back, and the allocator's own figures are not kept: memory figures then say
// little about the program.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMemoryFiguresMeaningful = false;
#else
inline constexpr bool kMemoryFiguresMeaningful = true;
#endif

MemoryFigures ReadMemoryFigures();

// Gives freed heap pages back to the system (glibc keeps them otherwise), so that the
// resident size then counts what is still in use.
void ReturnFreedHeapToSystem();

}  // namespace soak
