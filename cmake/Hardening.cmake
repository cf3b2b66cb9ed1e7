# SPDX-License-Identifier: MIT
# The hardening that Debian's build flags give a package, for every Linux binary built here:
# stack protector, fortified C library calls, no format string from data, position-independent
# executables, and full RELRO (relocations read-only, every symbol bound at start-up).
#
# _FORTIFY_SOURCE needs the optimiser, so Debug builds go without it; the sanitizer and fuzz
# builds bring their own instrumentation and go without all of it.
include_guard(GLOBAL)

option(SWIMPOINTS_HARDEN "Build with the hardening flags of Debian's packages" ON)

if(SWIMPOINTS_HARDEN AND NOT SWIMPOINTS_SANITIZE AND NOT SWIMPOINTS_FUZZ
   AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                        "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
