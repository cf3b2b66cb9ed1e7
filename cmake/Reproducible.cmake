# SPDX-License-Identifier: MIT
# The same sources build the same bytes, whenever and in whatever folder they are built
# (reproducible-builds.org):
#
#   SWIMPOINTS_SOURCE_DATE_EPOCH  the time the sources are from, in seconds since 1970:
#       SOURCE_DATE_EPOCH of the configure's environment where set (a distribution's build
#       sets it from its changelog), else the time of the last commit, else (sources without
#       their git history) the date of the newest release in NEWS. Whatever records a time
#       records this one: rcc, for the resource files' modification times (a checkout sets
#       them to the time of the checkout), and CPack, for the package's file times.
#   -ffile-prefix-map             the source and build folders named "." and "build" in the
#       debug information and in __FILE__, so that neither they nor the build ID (a hash
#       over the unstripped binary) depend on where the tree is; moc's includes likewise;
#       a Windows executable records no link time.
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/News.cmake")

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    set(SWIMPOINTS_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
    set(source_date_from "the environment's SOURCE_DATE_EPOCH")
else()
    # The history is the sources' own only where they are the top of a repository, not
    # unpacked somewhere inside another one (a distribution's packaging repository).
    find_package(Git QUIET)
    set(commit_time "")
    if(GIT_FOUND)
        execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --show-toplevel
                        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                        OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        file(REAL_PATH "${PROJECT_SOURCE_DIR}" sources)
        if(top AND EXISTS "${top}")
            file(REAL_PATH "${top}" top)
        endif()
        if(top STREQUAL sources)
            execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
                            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                            OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                            ERROR_QUIET)
        endif()
    endif()
    if(commit_time MATCHES "^[0-9]+$")
        set(SWIMPOINTS_SOURCE_DATE_EPOCH "${commit_time}")
        set(source_date_from "the last commit")
        # A new commit changes the time: configure again when the checked-out commit moves.
        execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --absolute-git-dir
                        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                        OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(EXISTS "${git_dir}/logs/HEAD")
            set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY
                         CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
        endif()
    else()
        set(SWIMPOINTS_SOURCE_DATE_EPOCH "${SWIMPOINTS_RELEASE_EPOCH}")
        set(source_date_from "the newest release in NEWS")
    endif()
endif()
message(STATUS "Source date: ${SWIMPOINTS_SOURCE_DATE_EPOCH} (from ${source_date_from})")

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # Of two maps that both match (a build folder inside the sources), the later one wins.
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
                        "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
endif()

# A Windows executable's header holds the time it was linked: GNU ld leaves it 0 when told.
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_link_options(LINKER:--no-insert-timestamp)
endif()

# moc's files include the headers by their names under an include folder ("ui/point.h"), not
# by a path from the build folder back to the sources, whose length depends on where the
# build folder is.
set(CMAKE_AUTOMOC_PATH_PREFIX ON)

# Every custom command of the calling directory (rcc's, there) runs with the source date.
function(swimpoints_custom_commands_at_source_date)
    set_property(DIRECTORY PROPERTY RULE_LAUNCH_CUSTOM
                 "\"${CMAKE_COMMAND}\" -E env SOURCE_DATE_EPOCH=${SWIMPOINTS_SOURCE_DATE_EPOCH}")
endfunction()
