# `make package`: a Debian package of the installed program, by CPack.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME swim-points)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Swim Points developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Score swim times against a base time")
set(CPACK_PACKAGE_DESCRIPTION
    "Swim Points scores a swim against the base time of its event (points = 1000 x\n"
    "(base / swim)^3, to fifteen significant digits), keeps an editable results log and\n"
    "saves it as UTF-8 text. Its window is in Persian and reads right to left.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Swim Points developers <developers@swimpoints.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The Qt libraries (and through libqt6gui6, the JPEG plugin) come from the binary itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a font that has Persian letters the window's texts cannot be drawn; without Qt's
# translations its context menus and the error box's button are in English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-noto-ui-core, fonts-dejavu-core, qt6-translations-l10n")
include(CPack)
