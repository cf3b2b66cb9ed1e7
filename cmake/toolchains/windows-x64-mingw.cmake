# SPDX-License-Identifier: MIT
# Windows x64 by MinGW-w64 (Debian's g++-mingw-w64-x86-64). long double is the x87 80-bit
# format here, so the core takes its native path, as on x86-64 Linux. The programs link
# the compiler's runtime as DLLs, as Qt's libraries do, so that one copy of it serves the
# whole process; the tests run under Wine with those DLLs on its path (cmake/WindowsTarget.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(triplet x86_64-w64-mingw32)
# The POSIX-threads flavour of the compiler: the one with all of C++20's thread library.
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
