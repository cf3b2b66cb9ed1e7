# SPDX-License-Identifier: MIT
# The Debian package of this build, and the package of a copy of its sources in another
# folder with other file times, built there on its own: the two are the same bytes.
# Usage: cmake -DSOURCE_DIR=<sources> -DBINARY_DIR=<build tree> -DSCRATCH_DIR=<folder>
#              -DGENERATOR=<name> -DOPTIONS_FILE=<file setting COPY_OPTIONS>
#              -DSOURCE_DATE_EPOCH=<seconds> -P <this file>
include("${OPTIONS_FILE}")

# CPack's package lists its libraries' packages through dpkg-shlibdeps.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(CPACK cpack HINTS "${CMAKE_COMMAND}/..")
if(NOT DPKG_SHLIBDEPS OR NOT CPACK)
    message("not installed: dpkg-shlibdeps (dpkg-dev) or cpack: nothing to compare")
    return()
endif()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN}\nfailed:\n${output}")
    endif()
endfunction()

# Builds the Debian package of <build tree> into <folder> and returns its path.
function(package out build_tree folder)
    file(REMOVE_RECURSE "${folder}")
    run("${CPACK}" --config "${build_tree}/CPackConfig.cmake" -B "${folder}")
    file(GLOB deb "${folder}/*.deb")
    list(LENGTH deb count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "cpack made ${count} packages in ${folder}: ${deb}")
    endif()
    set(${out} "${deb}" PARENT_SCOPE)
endfunction()

# The copy: in a folder of another name and depth, without the build trees and the history,
# every file given the time of the copy (a checkout gives the time of the checkout).
file(REMOVE_RECURSE "${SCRATCH_DIR}")
set(copy "${SCRATCH_DIR}/elsewhere/sources")
file(MAKE_DIRECTORY "${copy}")
file(GLOB top_level RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*" "${SOURCE_DIR}/.*")
foreach(entry IN LISTS top_level)
    if(entry MATCHES "^(\\.git|build.*|out)$" OR "${SOURCE_DIR}/${entry}" STREQUAL BINARY_DIR)
        continue()
    endif()
    file(COPY "${SOURCE_DIR}/${entry}" DESTINATION "${copy}")
endforeach()
file(GLOB_RECURSE copied "${copy}/*")
file(TOUCH ${copied})

set(copy_build "${SCRATCH_DIR}/elsewhere/obj")
run("${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH}"
    "${CMAKE_COMMAND}" -S "${copy}" -B "${copy_build}" -G "${GENERATOR}"
    -DBUILD_TESTING=OFF -DSWIMPOINTS_BUILD_BENCHMARKS=OFF ${COPY_OPTIONS})
# Two jobs: ctest runs other tests beside this one.
run("${CMAKE_COMMAND}" --build "${copy_build}" -j 2)

package(this_package "${BINARY_DIR}" "${SCRATCH_DIR}/this-package")
package(copy_package "${copy_build}" "${SCRATCH_DIR}/copy-package")
file(SHA256 "${this_package}" this_sum)
file(SHA256 "${copy_package}" copy_sum)
if(this_sum STREQUAL copy_sum)
    message(STATUS "the same package from both folders: SHA-256 ${this_sum}")
    file(REMOVE_RECURSE "${SCRATCH_DIR}")
    return()
endif()

# Which of the package's files differ, where dpkg-deb can unpack them.
set(report "")
find_program(DPKG_DEB dpkg-deb)
if(DPKG_DEB)
    foreach(side this copy)
        file(REMOVE_RECURSE "${SCRATCH_DIR}/${side}-unpacked")
        run("${DPKG_DEB}" -R "${${side}_package}" "${SCRATCH_DIR}/${side}-unpacked")
    endforeach()
    set(this_files "${SCRATCH_DIR}/this-unpacked")
    set(copy_files "${SCRATCH_DIR}/copy-unpacked")
    file(GLOB_RECURSE files RELATIVE "${this_files}" "${this_files}/*")
    foreach(file IN LISTS files)
        execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                        "${this_files}/${file}" "${copy_files}/${file}"
                        RESULT_VARIABLE different)
        if(different)
            string(APPEND report "\n  ${file}")
        endif()
    endforeach()
    if(report STREQUAL "")
        set(report "\n  none: the archives' own headers or times")
    endif()
    set(report "\nfiles that differ:${report}")
endif()
message(FATAL_ERROR "the package differs when built elsewhere:\n"
                    "  ${this_package}: ${this_sum}\n  ${copy_package}: ${copy_sum}${report}\n"
                    "(both kept in ${SCRATCH_DIR})")
