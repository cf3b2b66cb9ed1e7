# SPDX-License-Identifier: MIT
# A configure that names no build type, as a distribution's plain `cmake -S . -B build` does,
# builds optimised and with debug information, as the developer presets do; the package strips
# the debug information. Multi-config generators choose the type at build time.
include_guard(GLOBAL)

get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(NOT multi_config AND NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING
        "Build type: Debug, Release, RelWithDebInfo or MinSizeRel" FORCE)
    message(STATUS "No build type named: building RelWithDebInfo")
endif()
