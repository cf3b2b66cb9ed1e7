# SPDX-License-Identifier: MIT
# Windows x64 by MinGW-w64 (Debian's g++-mingw-w64-x86-64): the POSIX-threads flavour of the
# compiler, the one with all of C++20's thread library. long double is the x87 80-bit format
# here, so the core takes its native path, as on x86-64 Linux. The programs link the
# compiler's runtime as DLLs, as Qt's libraries do, so that one copy of it serves the whole
# process; the tests run under Wine with those DLLs on its path (cmake/WindowsTarget.cmake).
#
# The compilers and search paths are the ones Qt for Windows is built with, from the one file
# that names them: tools/qt-windows/build.sh keys its build on that file's bytes, so a change
# there builds Qt again with the program's new compilers.
include("${CMAKE_CURRENT_LIST_DIR}/../../tools/qt-windows/toolchain.cmake")
