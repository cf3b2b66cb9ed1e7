# SPDX-License-Identifier: MIT
# Every source file of ours names its licence in an SPDX line near its top, as the package's
# copyright file (Files: *, License: MIT) says of all of them.
# Usage: cmake -DSOURCE_DIR=<top of the sources> -P sources_name_their_licence.cmake
file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.sh" "${SOURCE_DIR}/*.cmake"
     "${SOURCE_DIR}/*CMakeLists.txt" "${SOURCE_DIR}/Makefile")
set(unnamed "")
set(checked 0)
foreach(source IN LISTS sources)
    if(source MATCHES "^(build[^/]*|out|\\.git)/")  # build trees and git's own files
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${SOURCE_DIR}/${source}" head LIMIT_COUNT 3)
    if(NOT head MATCHES "SPDX-License-Identifier: MIT")
        list(APPEND unnamed "${source}")
    endif()
endforeach()
if(checked EQUAL 0)
    message(FATAL_ERROR "no sources found under ${SOURCE_DIR}")
endif()
if(unnamed)
    list(JOIN unnamed "\n  " listed)
    message(FATAL_ERROR "no 'SPDX-License-Identifier: MIT' line in the first three lines of:\n  ${listed}")
endif()
message(STATUS "${checked} sources name their licence")
