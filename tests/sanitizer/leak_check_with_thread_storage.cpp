// SPDX-License-Identifier: MIT
// The leak check at exit, in a program that loads a library with thread-local storage and
// whose thread-local block sits 16 bytes into a page: the offset where the runtime of the
// build's compiler takes the allocator's header for glibc's and, unless the build's options
// keep it from recording the block, scans a wild range and dies. With the argument "leak"
// the program also loses an allocation, which the check must report: the options leave it on.
//
// Exit codes: 0 when the program got to its end (the leak check decides the status then),
// 2 when the library would not load, 3 when the block could not be placed on the offset.

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

namespace {

constexpr std::uintptr_t kPage = 4096;
// The offset, in a page, of the allocations the compiler's runtime misreads.
constexpr std::uintptr_t kMisreadOffset = 16;
// The size of the library's thread-local block: one int.
constexpr std::size_t kBlockSize = sizeof(int);

// Allocates blocks of kBlockSize until one starts kMisreadOffset into a page, then frees it,
// keeping the others: with no quarantine, the allocator hands it out again at the next
// allocation of its size. False when none came within a bound.
bool FreeABlockAtTheMisreadOffset(std::vector<void*>& kept) {
    constexpr int kTries = 1 << 16;
    kept.reserve(kTries);
    for (int i = 0; i < kTries; ++i) {
        void* block = std::malloc(kBlockSize);
        if (reinterpret_cast<std::uintptr_t>(block) % kPage == kMisreadOffset) {
            std::free(block);
            return true;
        }
        kept.push_back(block);
    }
    return false;
}

// Out of line, so that no register or live stack slot of main keeps the pointer.
[[gnu::noinline]] void LoseAnAllocation() {
    void* lost = std::malloc(48);
    std::memset(lost, 1, 48);
    // Seen as used, then forgotten: the leak the check must report.
    asm volatile("" : : "r"(lost) : "memory");
}  // NOLINT(clang-analyzer-unix.Malloc)

}  // namespace

int main(int argc, char* argv[]) {
    void* library = dlopen(THREAD_STORAGE_LIBRARY, RTLD_NOW);
    if (library == nullptr) {
        std::cerr << "dlopen: " << dlerror() << '\n';
        return 2;
    }
    const auto block = reinterpret_cast<std::uintptr_t (*)()>(dlsym(library, "ThreadStorageBlock"));
    if (block == nullptr) {
        std::cerr << "dlsym: " << dlerror() << '\n';
        return 2;
    }
    std::vector<void*> kept;
    if (!FreeABlockAtTheMisreadOffset(kept)) {
        std::cerr << "no allocation came " << kMisreadOffset << " bytes into a page\n";
        return 3;
    }
    const std::uintptr_t placed = block();  // the first use: the block is allocated now
    if (placed % kPage != kMisreadOffset) {
        std::cerr << "the thread-local block is at " << std::hex << std::showbase << placed
                  << std::dec << ", not " << kMisreadOffset << " bytes into a page\n";
        return 3;
    }
    for (void* other : kept) {
        std::free(other);
    }
    if (argc > 1 && std::strcmp(argv[1], "leak") == 0) {
        LoseAnAllocation();
    }
    return 0;
}
