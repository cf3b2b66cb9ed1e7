# SPDX-License-Identifier: MIT
# A configure that names no build type, as a distribution's plain build does, builds
# optimised; a build type that is named is kept. Only the core is configured: the choice
# is made before anything else, and Qt is not needed for it.
# Usage: cmake -DSOURCE_DIR=<sources> -DSCRATCH_DIR=<folder> -DGENERATOR=<name> -P <this file>
function(configured_build_type out)
    file(REMOVE_RECURSE "${SCRATCH_DIR}")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${SCRATCH_DIR}" -G "${GENERATOR}"
                -DSWIMPOINTS_BUILD_WINDOW=OFF -DBUILD_TESTING=OFF ${ARGN}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "configure failed:\n${output}")
    endif()
    file(STRINGS "${SCRATCH_DIR}/CMakeCache.txt" line REGEX "^CMAKE_BUILD_TYPE:")
    string(REGEX REPLACE "^[^=]*=" "" type "${line}")
    set(${out} "${type}" PARENT_SCOPE)
    file(REMOVE_RECURSE "${SCRATCH_DIR}")
endfunction()

configured_build_type(plain)
if(NOT plain MATCHES "^(Release|RelWithDebInfo)$")
    message(FATAL_ERROR "a plain configure builds \"${plain}\", not optimised")
endif()
configured_build_type(named -DCMAKE_BUILD_TYPE=Debug)
if(NOT named STREQUAL "Debug")
    message(FATAL_ERROR "a configure that names Debug builds \"${named}\"")
endif()
message(STATUS "plain: ${plain}; named Debug: ${named}")
