// SPDX-License-Identifier: MIT
// The options every program of the sanitizer build starts with; ASAN_OPTIONS adds to them
// and overrides them.
//
// intercept_tls_get_addr=0: the runtime of GCC 12 and 13 (and of LLVM before 17) takes a
// dynamic thread-local block that malloc placed 16 bytes into a page for one carrying the
// header glibc gave such blocks before 2.25, and reads the two words before it, which are
// the allocator's own, as the block's start and size. The leak check at exit then scans
// that made-up range, and its tracer dies on a wild address ("Tracer caught signal 11").
// Where a block lands is chance: the program loads Qt's image plugins, and the JPEG
// library keeps a few bytes per thread, whose block lay on such an offset in one run in
// four to ten on two cores. Since glibc 2.25 ld.so takes these blocks from malloc, where
// the check finds them as allocations; of a block it reads rightly, the intercepted call
// records an empty range ("can't guess glibc version"), so leaving it off loses no root.

// Called by the sanitizer runtime before main.
extern "C" const char* __asan_default_options() {  // NOLINT(bugprone-reserved-identifier)
    return "intercept_tls_get_addr=0";
}

// The name each link of the build asks for (CMakeLists.txt), so that the linker takes this
// file in although no code of the program calls into it.
extern "C" void swimpoints_sanitizer_options() {}
