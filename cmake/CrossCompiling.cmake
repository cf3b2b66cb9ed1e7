# SPDX-License-Identifier: MIT
# A cross build takes Boost from this machine: its header-only libraries are the same for
# every processor. /usr/include cannot go on the include path as a whole, or this
# machine's C library headers would stand in front of the target's; a folder in the
# build tree holds only a link to Boost's headers.
set(SWIMPOINTS_BOOST_HEADERS /usr/include/boost CACHE PATH "Boost's headers, used by every target")
set(swimpoints_boost_root ${CMAKE_BINARY_DIR}/boost-headers)
file(MAKE_DIRECTORY ${swimpoints_boost_root})
file(CREATE_LINK ${SWIMPOINTS_BOOST_HEADERS} ${swimpoints_boost_root}/boost SYMBOLIC)
set(Boost_INCLUDE_DIR ${swimpoints_boost_root} CACHE PATH "Boost's headers for a cross build")
set(Boost_NO_BOOST_CMAKE ON)  # this machine's BoostConfig.cmake describes its own libraries
