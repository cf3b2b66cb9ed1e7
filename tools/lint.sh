#!/bin/sh
# SPDX-License-Identifier: MIT
# The line length (at most 100 characters), the layout (.clang-format), clang-tidy (checks in
# .clang-tidy) and cppcheck over our own code: every .cpp and .h file tools/our-sources.sh
# lists (scoring/, logfile/, ui/, app/, tools/, tests/ and bench/).
# Usage: tools/lint.sh <build directory>   (from anywhere in the tree, after a build, so that
# the generated headers the sources include exist)
#
# Each source is read with the compile commands of a build that compiles it. The build given
# compiles what Linux builds. Five kinds of source are not compiled there, so each gets a
# compile database of its own, configured under <build directory>/lint/: the Windows-only
# sources (the windows preset, with Qt for Windows from tools/qt-windows/build.sh, which
# builds it once per machine), the Linux tests of the Windows packages (configured only where
# the packages are given), the libFuzzer harness (only the fuzz preset builds it, with clang),
# tools/pictures (a CMake project of its own) and the sanitizer build's own files (its
# runtime options and the tests of its leak check). Of the first two only the generated
# headers the sources include are built. Generated files and third-party headers are never
# linted; a source of ours in no database is an error.
set -eu

if [ $# -ne 1 ] || [ ! -f "$1/compile_commands.json" ]; then
    echo "usage: tools/lint.sh <build directory with compile_commands.json>" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
root=$(git rev-parse --show-toplevel)
lint=$build/lint
jobs=${JOBS:-$(nproc)}
cd "$root"
mkdir -p "$lint"

run_logged() {  # <log name> <command...>: the output goes to the log, shown if it fails
    log=$lint/$1.log
    shift
    "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
}
qt_windows=$(JOBS=$jobs tools/qt-windows/build.sh)
run_logged windows-configure env SWIMPOINTS_QT_WINDOWS="$qt_windows" \
    cmake --preset windows -B "$lint/windows"
# The tests of the Windows packages under Wine are configured only where the packages' folder
# is given (`make test` gives it); the folder need not exist to read their commands.
run_logged windows-packages-configure cmake --preset default -B "$lint/windows-packages" \
    -DSWIMPOINTS_WINDOWS_PACKAGES="$lint/windows-packages/none" -DSWIMPOINTS_BUILD_BENCHMARKS=OFF
run_logged fuzz-configure cmake -S . -B "$lint/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSWIMPOINTS_FUZZ=ON -DSWIMPOINTS_BUILD_WINDOW=OFF -DSWIMPOINTS_BUILD_BENCHMARKS=OFF \
    -DBUILD_TESTING=OFF
run_logged pictures-configure cmake -S tools/pictures -B "$lint/pictures" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
# Without the window: its generated files, never built here, would stop cppcheck.
run_logged sanitize-configure cmake -S . -B "$lint/sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DSWIMPOINTS_SANITIZE=ON -DSWIMPOINTS_BUILD_WINDOW=OFF -DSWIMPOINTS_BUILD_BENCHMARKS=OFF

ours() {
    tools/our-sources.sh --sources | sed "s|^|$root/|"
}

# Our sources in the compile database of directory $1, one absolute path a line.
sources_in() {
    ours | while read -r file; do
        if grep -qF "\"file\": \"$file\"" "$1/compile_commands.json"; then
            echo "$file"
        fi
    done
}

# The generated headers (moc, uic) the sources listed in file $2 include, made in the
# configured tree $1: the targets that compile them generate theirs, after the libraries
# they link (the generation waits for them), without compiling the targets themselves.
generate_headers() {
    targets=$(while read -r file; do
        grep -B1 -F "\"file\": \"$file\"" "$1/compile_commands.json" |
            sed -n 's|.*"command": ".* -o [^ ]*CMakeFiles/\([^/ ]*\)\.dir/.*|\1_autogen|p'
    done <"$2" | sort -u)
    known=$(ninja -C "$1" -t targets all | sed -n 's/^\([A-Za-z0-9_]*_autogen\): phony$/\1/p')
    wanted=$(printf '%s\n' "$targets" | grep -xF "$known" || true)
    # shellcheck disable=SC2086 # one target a word
    [ -z "$wanted" ] || run_logged "$(basename "$1")-generate" \
        cmake --build "$1" -j "$jobs" --target $wanted
}

# Each database and the list of sources read with its commands. The other configurations
# compile the core (and the Windows packages' one all of Linux's) too, which the build's
# commands already cover: each lists only what the build does not compile.
sources_in "$build" | sort >"$lint/build.sources"
for tree in windows windows-packages; do
    sources_in "$lint/$tree" | sort | comm -23 - "$lint/build.sources" >"$lint/$tree.sources"
    generate_headers "$lint/$tree" "$lint/$tree.sources"
done
sources_in "$lint/fuzz" | { grep "^$root/tests/fuzz/" || true; } >"$lint/fuzz.sources"
sources_in "$lint/pictures" >"$lint/pictures.sources"
# The sanitizer build's options and the tests of its leak check are in that build alone.
sources_in "$lint/sanitize" |
    { grep -E "^$root/(app/sanitizer_options\.cpp|tests/sanitizer/)" || true; } \
    >"$lint/sanitize.sources"
databases="$build:build $lint/windows:windows $lint/windows-packages:windows-packages"
databases="$databases $lint/fuzz:fuzz $lint/pictures:pictures $lint/sanitize:sanitize"

cat "$lint"/*.sources | sort >"$lint/linted"
if ours | sort | comm -23 - "$lint/linted" | grep .; then
    echo "lint: the sources above are in no compile database; configure $1 with every part on" >&2
    exit 1
fi

status=0

echo "== line length"
# Characters, not bytes: a Persian letter is two bytes in UTF-8 and one column.
if tools/our-sources.sh | xargs env LC_ALL=C.UTF-8 grep -nE '^.{101,}'; then
    echo "lint: the lines above are longer than 100 characters" >&2
    status=1
fi

echo "== clang-format"
tools/our-sources.sh | xargs clang-format --dry-run -Werror >"$lint/clang-format.log" 2>&1 || true
if [ -s "$lint/clang-format.log" ]; then
    grep -oE '^[^:]+\.(cpp|h):' "$lint/clang-format.log" | sort -u | sed "s|^$root/||; s|:$||"
    echo "lint: the files above are not laid out as .clang-format says: \`make format\` lays" \
        "them out (what differs: $lint/clang-format.log)" >&2
    status=1
fi

# The options clang-tidy needs beside the commands of database $1 (its name). Clang finds
# the MinGW-w64 headers from the compiler's name, but not the C++ library of Debian's
# POSIX-threads compiler (its folder, 12-posix, is no version to clang): the compiler's own
# C++ folders are given.
tidy_options() {
    [ "$1" = windows ] || return 0
    compiler=$(sed -n 's/^ *"command": "\([^ ]*\) .*/\1/p' "$lint/windows/compile_commands.json" |
        head -n 1)
    "$compiler" -x c++ -E -v /dev/null 2>&1 |
        sed -n '/^#include <...> search starts here:$/,/^End of search list\.$/p' |
        sed -n 's|^ *\(/.*/c++.*\)$|--extra-arg=-isystem\1|p'
}

echo "== clang-tidy ($(wc -l <"$lint/linted") files)"
# Only headers in our own folders of this tree: not the build's generated ones, not /usr.
header_filter="^$root/(scoring|logfile|ui|app|tools|tests|bench)/"
for entry in $databases; do
    database=${entry%:*} name=${entry#*:}
    [ -s "$lint/$name.sources" ] || continue
    options=$(tidy_options "$name")
    # shellcheck disable=SC2086 # one option a word
    if ! xargs -P "$jobs" -n 4 clang-tidy -p "$database" --quiet --header-filter="$header_filter" \
        $options <"$lint/$name.sources" >"$lint/$name.clang-tidy.log" 2>&1; then
        status=1
    fi
    # "N warnings generated" counts what the header filter and the check list dropped.
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$lint/$name.clang-tidy.log" ||
        true
done

echo "== cppcheck"
# The entries of database $1 for the sources listed in file $2, as a database of their own:
# cppcheck reads a whole database first, and the Windows and packages' trees leave the
# generated sources of the targets not linted unmade.
database_of() {
    awk -v list="$2" '
        BEGIN { while ((getline line < list) > 0) wanted["\"" line "\""] = 1; print "["; n = 0 }
        /^\{$/ { entry = $0; file = ""; next }
        entry != "" {
            entry = entry "\n" $0
            if ($1 == "\"file\":") { file = $0; sub(/^ *"file": /, "", file); sub(/,$/, "", file) }
            if ($0 ~ /^\},?$/) {
                sub(/,$/, "", entry)
                if (file in wanted) printf "%s%s", (n++ ? ",\n" : ""), entry
                entry = ""
            }
        }
        END { print "\n]" }' "$1/compile_commands.json"
}
# qt.cfg and googletest.cfg teach cppcheck the Qt and GoogleTest macros. cppcheck reads no Qt
# header, so the macros from there that each .moc file a Qt Test source includes needs are
# given here: the moc revision and the moc namespace's brackets that <QObject> defines (the
# file stops with #error without the first, and does not parse without the others), and
# QTEST_SET_MAIN_SOURCE_PATH from <QtTest>, used by the GUI tests' main().
moc_revision=$(grep -rhoE --include='*.moc' 'Q_MOC_OUTPUT_REVISION != [0-9]+' "$build" |
    head -n 1 | grep -oE '[0-9]+$' || true)
for entry in $databases; do
    database=${entry%:*} name=${entry#*:}
    [ -s "$lint/$name.sources" ] || continue
    database_of "$database" "$lint/$name.sources" >"$lint/$name.cppcheck.json"
    # cppcheck reads no compiler's own macros: the Windows sources are read as Windows x64
    # (_WIN32, 64-bit types) with the Windows API's macros and functions.
    platform=""
    [ "$name" = windows ] && platform="--platform=win64 -D_WIN32 -D_WIN64 --library=windows"
    # shellcheck disable=SC2086 # one option a word
    if ! cppcheck --project="$lint/$name.cppcheck.json" -j "$jobs" \
        --enable=warning,performance,portability --library=qt --library=googletest $platform \
        ${moc_revision:+-DQ_MOC_OUTPUT_REVISION=$moc_revision} -DQT_BEGIN_MOC_NAMESPACE= \
        -DQT_END_MOC_NAMESPACE= -DQTEST_SET_MAIN_SOURCE_PATH= \
        --inline-suppr --suppressions-list=tools/cppcheck-suppressions.txt \
        --error-exitcode=1 --quiet; then
        status=1
    fi
done

if [ $status -ne 0 ]; then
    echo "lint: the findings above need a fix, or a suppression with its reason" >&2
    exit 1
fi
echo "lint: clean"
