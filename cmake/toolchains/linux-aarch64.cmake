# SPDX-License-Identifier: MIT
# 64-bit ARM Linux. long double is IEEE binary128 here, not the x87 format: the core
# takes the portable Boost path.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(SWIMPOINTS_CROSS_TRIPLET aarch64-linux-gnu)
set(SWIMPOINTS_QEMU_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
