# SPDX-License-Identifier: MIT
# What the Linux cross builds share; each target's file sets the triplet and the
# processor first. Debian's cross compilers bring their C library under /usr/<triplet>,
# where qemu-user finds the dynamic loader and libraries when it runs the tests.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${SWIMPOINTS_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${SWIMPOINTS_CROSS_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${SWIMPOINTS_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR
    qemu-${SWIMPOINTS_QEMU_PROCESSOR} -L /usr/${SWIMPOINTS_CROSS_TRIPLET})

# Linked statically: qemu-user then starts a test program without emulating the dynamic
# loader's work, which is most of a short test's time under emulation.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
