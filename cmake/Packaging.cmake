# SPDX-License-Identifier: MIT
# `make package`: a Debian package of the installed program, by CPack.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME swim-points)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Swim Points developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Score swim times against a base time")
# One string (a list here would put ';' into the control file), lines under 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Swim Points scores a swim against the base time of its event: points are\n"
    "1000 x (base time / swim time)^3, shown to fifteen significant digits. Four\n"
    "50 m events come with their base times built in. Every result is added to\n"
    "an editable results log, which can be saved as UTF-8 text to lines.txt in\n"
    "the folder the program was started from. The window is in Persian and\n"
    "reads right to left.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Swim Points developers <developers@swimpoints.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The Qt libraries (and through libqt6gui6, the JPEG plugin) come from the binary itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a font that has Persian letters the window's texts cannot be drawn; without Qt's
# translations its context menus and the error box's button are in English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-noto-ui-core, fonts-dejavu-core, qt6-translations-l10n")
# The build keeps its debug information; the package does not.
set(CPACK_STRIP_FILES ON)

# A plain `cmake --install` puts the licence and NEWS beside the program's documentation, as
# any distribution takes them. A Debian package carries its licence in a machine-readable
# copyright file and its history in a compressed changelog instead, both under
# /usr/share/doc/<package>: they are the component "debian", which only the package
# installs (EXCLUDE_FROM_ALL keeps it out of a plain install), and the plain install's
# files, the component "plain", are not in the package.
include(GNUInstallDirs)
set(package_doc_dir "${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME}")
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/NEWS"
        DESTINATION "${package_doc_dir}" COMPONENT plain)
include("${CMAKE_CURRENT_LIST_DIR}/CompressedCopy.cmake")
set(package_changelog "${PROJECT_BINARY_DIR}/debian/changelog")
swimpoints_configure_compressed("${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in"
                               "${package_changelog}")
install(FILES "${CMAKE_CURRENT_LIST_DIR}/debian/copyright" "${package_changelog}.gz"
        DESTINATION "${package_doc_dir}" COMPONENT debian EXCLUDE_FROM_ALL)
# One package of the program's files (install()'s default component) and the Debian ones.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)

# The package's file times and its archives' dates are the sources' date.
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake")
configure_file("${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake.in"
               "${CPACK_PROJECT_CONFIG_FILE}" @ONLY)

include(CPack)
