# SPDX-License-Identifier: MIT
# `make windows`: what the program needs on Windows, installed as one folder, then packed as
# a zip and as an installer (tools/windows-packages.sh, target windows_packages):
#
#   Points.exe and the Qt plugins it loads by name (platform, style, JPEG pictures), with the
#   DLLs they import (Qt's, the compiler's runtime);
#   qt.conf, so that Qt finds its plugins and translations beside the program in any folder;
#   Qt's Persian translation, where the program loads it from;
#   our licence, and Qt's and the runtime's licences with where their exact source is.

# The program's folder is the installation's top: nothing else goes into it. The DLLs they
# import are added by tools/windows-packages.sh, which follows the imports (CMake's own
# search compares Windows's case-blind names with this machine's file names).
install(TARGETS points RUNTIME DESTINATION .)
foreach(plugin platforms/QWindowsIntegrationPlugin styles/QWindowsVistaStylePlugin
               imageformats/QJpegPlugin)
    string(REGEX MATCH "^[^/]+" folder "${plugin}")
    string(REGEX REPLACE "^[^/]+/" "" plugin_target "${plugin}")
    install(IMPORTED_RUNTIME_ARTIFACTS Qt6::${plugin_target}
            LIBRARY DESTINATION ${folder} RUNTIME DESTINATION ${folder})
endforeach()

install(FILES "${PROJECT_SOURCE_DIR}/resources/windows/qt.conf" DESTINATION .)

# Qt's own texts in Persian (its context menus, the error box's button), from this machine's
# Qt of the same version: a translation file is the same on every system.
find_file(SWIMPOINTS_QT_PERSIAN_TRANSLATION qtbase_fa.qm
          PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
install(FILES "${SWIMPOINTS_QT_PERSIAN_TRANSLATION}" DESTINATION translations)

# Licences. Qt's folder holds its licence texts, Debian's copyright file and source
# description (which names and checksums the archives it was built from) and its options.
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION . RENAME LICENSE.txt)
file(READ "${SWIMPOINTS_QT_WINDOWS}/debian-source-version" SWIMPOINTS_QT_DEBIAN_VERSION)
string(STRIP "${SWIMPOINTS_QT_DEBIAN_VERSION}" SWIMPOINTS_QT_DEBIAN_VERSION)
string(REPLACE "+" "%2B" SWIMPOINTS_QT_DEBIAN_VERSION_URL "${SWIMPOINTS_QT_DEBIAN_VERSION}")
set(SWIMPOINTS_QT_VERSION "${Qt6_VERSION}")
configure_file("${PROJECT_SOURCE_DIR}/resources/windows/THIRD-PARTY.txt.in"
               "${PROJECT_BINARY_DIR}/windows/THIRD-PARTY.txt" @ONLY NEWLINE_STYLE CRLF)
install(FILES "${PROJECT_BINARY_DIR}/windows/THIRD-PARTY.txt" DESTINATION .)
install(DIRECTORY "${SWIMPOINTS_QT_WINDOWS}/licenses/" DESTINATION licenses/Qt)
# The compiler's runtime: the copyright files of the Debian packages its DLLs come from.
foreach(dll IN LISTS SWIMPOINTS_WINDOWS_RUNTIME_DLLS)
    execute_process(COMMAND dpkg-query --search "${dll}" OUTPUT_VARIABLE owner
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE ":.*" "" package "${owner}")
    get_filename_component(name "${dll}" NAME_WE)
    install(FILES "/usr/share/doc/${package}/copyright" DESTINATION licenses/${name}
            RENAME copyright.txt)
endforeach()

# The zip and the installer, in build/windows.
set(SWIMPOINTS_WINDOWS_PACKAGE "SwimPoints-${PROJECT_VERSION}-win64")
configure_file("${PROJECT_SOURCE_DIR}/resources/windows/installer.nsi.in"
               "${PROJECT_BINARY_DIR}/windows/installer.nsi" @ONLY)
add_custom_target(windows_packages
    COMMAND "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${SWIMPOINTS_SOURCE_DATE_EPOCH}"
            "${PROJECT_SOURCE_DIR}/tools/windows-packages.sh" "${PROJECT_BINARY_DIR}"
            "${SWIMPOINTS_WINDOWS_PACKAGE}" "${dll_path}"
    DEPENDS points
    COMMENT "Packing ${SWIMPOINTS_WINDOWS_PACKAGE}.zip and ${SWIMPOINTS_WINDOWS_PACKAGE}-setup.exe"
    VERBATIM USES_TERMINAL)
