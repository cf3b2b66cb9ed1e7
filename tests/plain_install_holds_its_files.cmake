# SPDX-License-Identifier: MIT
# A plain `cmake --install` puts in place what every distribution wants of the program (the
# program, its desktop entry, metainfo, icons, manual page, licence and NEWS) and nothing
# else: the Debian package's copyright file and changelog are the package's alone.
# Usage: cmake -DBINARY_DIR=<build tree> -DSCRATCH_DIR=<folder> -DAPP_ID=<id>
#              -DICON_SIZES=<n;n...> -DBINDIR=<bin> -DDATADIR=<share> -DMANDIR=<share/man>
#              -P <this file>
file(REMOVE_RECURSE "${SCRATCH_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BINARY_DIR}" --prefix "${SCRATCH_DIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()
file(GLOB_RECURSE installed RELATIVE "${SCRATCH_DIR}" "${SCRATCH_DIR}/*")
list(SORT installed)

set(expected
    "${BINDIR}/Points"
    "${DATADIR}/applications/${APP_ID}.desktop"
    "${DATADIR}/metainfo/${APP_ID}.metainfo.xml"
    "${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg"
    "${MANDIR}/man1/Points.1.gz"
    "${DATADIR}/doc/swim-points/LICENSE"
    "${DATADIR}/doc/swim-points/NEWS")
foreach(size IN LISTS ICON_SIZES)
    list(APPEND expected "${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
endforeach()
list(SORT expected)

if(NOT installed STREQUAL expected)
    set(missing ${expected})
    list(REMOVE_ITEM missing ${installed})
    set(extra ${installed})
    list(REMOVE_ITEM extra ${expected})
    message(FATAL_ERROR "the plain install differs from what it should hold:\n"
                        "  missing: ${missing}\n  not expected: ${extra}")
endif()
file(REMOVE_RECURSE "${SCRATCH_DIR}")
list(LENGTH installed count)
message(STATUS "${count} files, as expected")
