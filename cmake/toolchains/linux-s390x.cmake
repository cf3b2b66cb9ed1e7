# SPDX-License-Identifier: MIT
# 64-bit IBM Z Linux: big-endian, so the UTF-8 and byte-order-mark code meets the other
# byte order; long double is IEEE binary128, so the core takes the portable Boost path.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(SWIMPOINTS_CROSS_TRIPLET s390x-linux-gnu)
set(SWIMPOINTS_QEMU_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
