# SPDX-License-Identifier: MIT
# swimpoints_configure_compressed(<input> <output>): <input> configured with @ONLY into
# <output>, and beside it <output>.gz, compressed as Debian's policy asks.
#
# Both are made when CMake configures, not by a build target: the install rules then need
# nothing that only a full build makes, whichever route built the tree (`make run` builds the
# program alone). configure_file re-runs CMake when <input> changes; -n leaves out the time
# stamp, so the bytes do not change from one configure to the next.
include_guard(GLOBAL)
find_program(GZIP_EXECUTABLE gzip REQUIRED)

function(swimpoints_configure_compressed input output)
    configure_file("${input}" "${output}" @ONLY)
    execute_process(COMMAND "${GZIP_EXECUTABLE}" -9 -n -c "${output}"
                    OUTPUT_FILE "${output}.gz"
                    COMMAND_ERROR_IS_FATAL ANY)
endfunction()
