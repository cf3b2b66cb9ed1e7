# SPDX-License-Identifier: MIT
# The sizes, in pixels, of the application icon: one PNG each (icons/swimpoints-<size>.png,
# in the Qt resources and installed into the hicolor theme), all of them in icons/swimpoints.ico.
# The one list of them: the resource file, the installation, the window icon, the
# picture generator (tools/pictures) and the tests take it from here, C++ through the
# header configured from icon_sizes.h.in.
set(SWIMPOINTS_ICON_SIZES 16 32 48 64 128 256)
