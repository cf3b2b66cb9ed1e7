# SPDX-License-Identifier: MIT
# Every source file of ours names its licence in an SPDX line near its top, as the package's
# copyright file (Files: *, License: MIT) says of all of them.
# Usage: cmake -DSOURCE_DIR=<top of the sources> -P sources_name_their_licence.cmake
# Only the folders that hold our sources are searched: a build tree can hold a Wine prefix,
# whose drive links lead to the whole file system. Links are never followed.
cmake_policy(SET CMP0009 NEW)
set(source_folders app bench cmake logfile resources scoring tests tools ui)
set(sources "")
foreach(folder IN LISTS source_folders)
    file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
         "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.sh"
         "${SOURCE_DIR}/${folder}/*.cmake" "${SOURCE_DIR}/${folder}/*CMakeLists.txt")
    list(APPEND sources ${found})
endforeach()
list(APPEND sources CMakeLists.txt Makefile)
set(unnamed "")
set(checked 0)
foreach(source IN LISTS sources)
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
