# SPDX-License-Identifier: MIT
# 64-bit little-endian POWER Linux. long double is IBM's double-double or IEEE binary128,
# whichever the compiler defaults to; neither is the x87 format, so the core takes the
# portable Boost path either way.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(SWIMPOINTS_CROSS_TRIPLET powerpc64le-linux-gnu)
set(SWIMPOINTS_QEMU_PROCESSOR ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
