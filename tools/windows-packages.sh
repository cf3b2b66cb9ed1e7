#!/bin/sh
# SPDX-License-Identifier: MIT
# Packs the Windows build: installs it into one folder, strips it, and makes the zip and the
# NSIS installer beside the build tree's other files.
#   SOURCE_DATE_EPOCH=<seconds> tools/windows-packages.sh BUILD_TREE NAME DLL_FOLDERS
# gives BUILD_TREE/NAME.zip (one folder NAME) and BUILD_TREE/NAME-setup.exe. DLL_FOLDERS
# (separated by ":") hold the DLLs the program and its plugins import: each one found
# there goes beside the program; every other name is one of Windows's own. Every file's
# time is SOURCE_DATE_EPOCH (the sources' date, cmake/Reproducible.cmake), so that the same
# sources pack the same bytes.
set -eu
: "${SOURCE_DATE_EPOCH:?the sources date, in seconds since 1970}"
build=$(cd "$1" && pwd)
name=$2
dll_folders=$3
stage=$build/windows/stage
folder=$stage/$name

rm -rf "$stage"
cmake --install "$build" --prefix "$folder" >/dev/null
# The imports, followed until every DLL that one needs is there. Windows compares DLL names
# without regard to case; so does the search here.
find_dll() {
    old_ifs=$IFS
    IFS=:
    for dll_folder in $dll_folders; do
        found=$(find "$dll_folder" -maxdepth 1 -iname "$1" -print -quit)
        if [ -n "$found" ]; then
            IFS=$old_ifs
            echo "$found"
            return
        fi
    done
    IFS=$old_ifs
}
added=yes
while [ -n "$added" ]; do
    added=""
    for imports in $(find "$folder" -type f \( -name '*.exe' -o -name '*.dll' \) -exec \
        x86_64-w64-mingw32-objdump -p {} + | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u); do
        [ -n "$(find "$folder" -maxdepth 1 -iname "$imports" -print -quit)" ] && continue
        dll=$(find_dll "$imports")
        if [ -n "$dll" ]; then
            cp "$dll" "$folder/"
            added=yes
        fi
    done
done

# Qt's DLLs carry their symbols: a user needs none of them.
find "$folder" -type f \( -name '*.exe' -o -name '*.dll' \) \
    -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

# What the packages record of each file besides its bytes, made the same wherever built:
# its time (the sources' date), its permissions (not the umask's or the copied file's).
find "$folder" -type d -exec chmod 755 {} +
find "$folder" -type f -exec chmod 644 {} +
find "$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# The zip: in a stable order, without the owner and the Unix times (-X), with the times in
# UTC (a zip's are in local time).
rm -f "$build/$name.zip"
(cd "$stage" && find "$name" -type f | LC_ALL=C sort >"$stage/files" &&
    TZ=UTC zip -X -q -9 -D "$build/$name.zip" -@ <"$stage/files")

# The installer's lists, each line the argument of a macro the installer's script names:
# every folder that holds files, parents first, by its Windows name and its name here (so
# that each one is made without a progress line: NSIS's own File /r prints one); every file;
# every folder, deepest first.
list=$stage/installed.nsh
windows_names() { sed 's|^\./||; s|/|\\|g'; }
{
    echo '!macro INSTALLED_FILE_FOLDERS DO'
    (cd "$folder" && find . -mindepth 2 -type f -printf '%h\n' | LC_ALL=C sort -u |
        sed 's|^\./||' | while read -r unix; do
            echo "  !insertmacro \${DO} \"$(echo "$unix" | windows_names)\" \"$unix\""
        done)
    echo '!macroend'
    echo '!macro INSTALLED_FILES DO'
    (cd "$folder" && find . -mindepth 1 -type f | LC_ALL=C sort | windows_names |
        sed 's|.*|  !insertmacro ${DO} "&"|')
    echo '!macroend'
    echo '!macro INSTALLED_FOLDERS_DEEPEST_FIRST DO'
    (cd "$folder" && find . -mindepth 1 -type d | LC_ALL=C sort -r | windows_names |
        sed 's|.*|  !insertmacro ${DO} "&"|')
    echo '!macroend'
} >"$list"
# Their size in KiB, as the installed-programs list shows it, each file rounded up.
installed_kb=$(find "$folder" -type f -printf '%s\n' | awk '{ kb += int(($1 + 1023) / 1024) }
    END { print kb }')

makensis -V2 -INPUTCHARSET UTF8 "-DSTAGE=$folder" "-DOUTPUT=$build/$name-setup.exe" \
    "-DINSTALLED_LISTS=$list" "-DINSTALLED_KB=$installed_kb" "$build/windows/installer.nsi"
echo "$build/$name.zip"
echo "$build/$name-setup.exe"
