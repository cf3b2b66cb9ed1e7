# SPDX-License-Identifier: MIT
# Tests and benchmarks that need a library the machine lacks are left out, not the build
# stopped: the program needs none of them. The configure ends by saying what it left out.
#
#   swimpoints_leave_out(<what> <library> <Debian package>)   notes what is left out, and why
#   swimpoints_say_what_is_left_out()                          says it, at the configure's end
include_guard(GLOBAL)

function(swimpoints_leave_out what library package)
    set_property(GLOBAL APPEND PROPERTY SWIMPOINTS_LEFT_OUT
                 "${what}: ${library} not found (Debian package ${package})")
endfunction()

function(swimpoints_say_what_is_left_out)
    get_property(left_out GLOBAL PROPERTY SWIMPOINTS_LEFT_OUT)
    foreach(line IN LISTS left_out)
        message(STATUS "Left out ${line}")
    endforeach()
endfunction()
