# SPDX-License-Identifier: MIT
# How Qt for Windows is configured (tools/qt-windows/build.sh). The cache of the built Qt is
# keyed by Qt's version and by this file's contents: change a line and the next
# `make windows` builds Qt again.
#
# Only what the program and its window tests use: Core, Gui, Widgets and Test, the Windows
# platform and style plugins and the JPEG reader. Qt's own third-party code is built in,
# so the libraries need nothing but Windows itself.
set(BUILD_SHARED_LIBS ON CACHE BOOL "")
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
set(QT_BUILD_EXAMPLES OFF CACHE BOOL "")
set(QT_BUILD_TESTS OFF CACHE BOOL "")
set(QT_BUILD_BENCHMARKS OFF CACHE BOOL "")

foreach(feature sql network dbus opengl vulkan printsupport concurrent xml)
    set(FEATURE_${feature} OFF CACHE BOOL "")
endforeach()
# With OpenGL off, Qt 6.4's Windows window code still names an OpenGL class where dynamic
# OpenGL is on.
set(FEATURE_dynamicgl OFF CACHE BOOL "")
# The Windows platform plugin's tablet support includes src/3rdparty/wintab, which
# Debian's source package leaves out.
set(FEATURE_tabletevent OFF CACHE BOOL "")
set(FEATURE_testlib ON CACHE BOOL "")

foreach(library zlib pcre2 harfbuzz freetype jpeg png doubleconversion)
    set(FEATURE_system_${library} OFF CACHE BOOL "")
endforeach()
