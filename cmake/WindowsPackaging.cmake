# SPDX-License-Identifier: MIT
# `make windows`: what the program needs on Windows, installed as one folder, then packed as
# a zip and as an installer (tools/windows-packages.sh, target windows_packages):
#
#   Points.exe, the DLLs it loads (Qt's, the compiler's runtime), found by following its
#   imports, and the Qt plugins it loads by name (platform, style, JPEG pictures) with theirs;
#   qt.conf, so that Qt finds its plugins and translations beside the program in any folder;
#   Qt's Persian translation, where the program loads it from;
#   our licence, and Qt's and the runtime's licences with where their exact source is.

# The program's folder is the installation's top: nothing else goes into it.
install(TARGETS points RUNTIME DESTINATION . RUNTIME_DEPENDENCY_SET swimpoints_dlls)
foreach(plugin platforms/QWindowsIntegrationPlugin styles/QWindowsVistaStylePlugin
               imageformats/QJpegPlugin)
    string(REGEX MATCH "^[^/]+" folder "${plugin}")
    string(REGEX REPLACE "^[^/]+/" "" plugin_target "${plugin}")
    install(IMPORTED_RUNTIME_ARTIFACTS Qt6::${plugin_target}
            RUNTIME_DEPENDENCY_SET swimpoints_dlls
            LIBRARY DESTINATION ${folder} RUNTIME DESTINATION ${folder})
endforeach()

# The imports of Windows PE files, read by MinGW's objdump. A DLL of Qt's or of the compiler
# ships beside the program; every other name is part of Windows.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
find_program(SWIMPOINTS_MINGW_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${SWIMPOINTS_MINGW_OBJDUMP}")
install(RUNTIME_DEPENDENCY_SET swimpoints_dlls DESTINATION .
        PRE_INCLUDE_REGEXES "^qt6[a-z]*\\.dll$" "^libstdc\\+\\+-6\\.dll$"
                            "^libgcc_s_seh-1\\.dll$" "^libwinpthread-1\\.dll$"
        PRE_EXCLUDE_REGEXES ".*"
        DIRECTORIES ${SWIMPOINTS_WINDOWS_DLL_DIRS})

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
    COMMAND "${PROJECT_SOURCE_DIR}/tools/windows-packages.sh" "${PROJECT_BINARY_DIR}"
            "${SWIMPOINTS_WINDOWS_PACKAGE}"
    DEPENDS points
    COMMENT "Packing ${SWIMPOINTS_WINDOWS_PACKAGE}.zip and ${SWIMPOINTS_WINDOWS_PACKAGE}-setup.exe"
    VERBATIM USES_TERMINAL)
