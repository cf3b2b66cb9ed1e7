// SPDX-License-Identifier: MIT
// A library loaded at run time with a few bytes per thread, as the JPEG library that Qt's
// image plugin brings in: its thread-local block is allocated at the first use in a thread.

#include <cstdint>

namespace {

thread_local int used = 0;

}  // namespace

// The block's address in this thread, which the first call allocates.
extern "C" std::uintptr_t ThreadStorageBlock() {
    ++used;
    return reinterpret_cast<std::uintptr_t>(&used);
}
