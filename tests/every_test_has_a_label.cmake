# SPDX-License-Identifier: MIT
# Every test of the build tree carries at least one CTest label, so that a distribution's
# `ctest -L unit` (and -LE of what it lacks) leaves none out unseen (tests/CMakeLists.txt).
# `ctest -LE .` leaves out every test with a label: what it still lists has none.
# Usage: cmake -DBINARY_DIR=<build tree> -DCTEST=<ctest> -P <this file>
execute_process(COMMAND "${CTEST}" --show-only -LE .
                WORKING_DIRECTORY "${BINARY_DIR}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT listing MATCHES "Total Tests: ([0-9]+)")
    message(FATAL_ERROR "ctest --show-only failed: ${listing}${errors}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL 0)
    string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" unlabelled "${listing}")
    list(TRANSFORM unlabelled REPLACE "Test +#[0-9]+: " "")
    list(JOIN unlabelled "\n  " unlabelled)
    message(FATAL_ERROR "tests without a label (tests/CMakeLists.txt says which to give):\n"
                        "  ${unlabelled}")
endif()
execute_process(COMMAND "${CTEST}" --show-only WORKING_DIRECTORY "${BINARY_DIR}"
                OUTPUT_VARIABLE listing)
string(REGEX MATCH "Total Tests: [0-9]+" total "${listing}")
message(STATUS "no test without a label (${total})")
