#!/bin/sh
# SPDX-License-Identifier: MIT
# The line length (at most 100 characters, as in .clang-format), clang-tidy (checks in
# .clang-tidy) and cppcheck over our own code: every .cpp file under scoring/, ui/, app/,
# tools/, tests/ and bench/, with the headers of ours they include.
# Usage: tools/lint.sh <build directory>   (from anywhere in the tree, after a build, so that
# the generated headers the sources include exist)
#
# Sources are read with the compile commands of the build. Three kinds are not compiled there,
# so each gets a compile database of its own, configured (not built) under
# <build directory>/lint/: the libFuzzer harness (only the fuzz preset builds it, with clang),
# tools/pictures (a CMake project of its own) and the sanitizer build's own files. Generated
# files (moc, uic, rcc) and third-party headers are never linted; a source of ours in no
# database is an error.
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

configure() {  # <log name> <cmake arguments...>
    log=$lint/$1-configure.log
    shift
    cmake "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
}
configure fuzz -S . -B "$lint/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSWIMPOINTS_FUZZ=ON -DSWIMPOINTS_BUILD_WINDOW=OFF -DSWIMPOINTS_BUILD_BENCHMARKS=OFF \
    -DBUILD_TESTING=OFF
configure pictures -S tools/pictures -B "$lint/pictures" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
# Without the window: its generated files, never built here, would stop cppcheck.
configure sanitize -S . -B "$lint/sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DSWIMPOINTS_SANITIZE=ON -DSWIMPOINTS_BUILD_WINDOW=OFF -DSWIMPOINTS_BUILD_BENCHMARKS=OFF

ours() {
    git ls-files 'scoring/*.cpp' 'ui/*.cpp' 'app/*.cpp' 'tools/*.cpp' 'tests/*.cpp' 'bench/*.cpp' |
        sed "s|^|$root/|"
}

ours_and_headers() {
    git ls-files 'scoring/*.cpp' 'ui/*.cpp' 'app/*.cpp' 'tools/*.cpp' 'tests/*.cpp' 'bench/*.cpp' \
        'scoring/*.h' 'ui/*.h' 'app/*.h' 'tools/*.h' 'tests/*.h' 'bench/*.h'
}

# Our sources in the compile database of directory $1, one absolute path a line.
sources_in() {
    ours | while read -r file; do
        if grep -qF "\"file\": \"$file\"" "$1/compile_commands.json"; then
            echo "$file"
        fi
    done
}

# Each database and the list of sources read with its commands. The fuzz configuration
# compiles the core too, which the build's commands already cover.
sources_in "$build" >"$lint/build.sources"
sources_in "$lint/fuzz" | { grep "^$root/tests/fuzz/" || true; } >"$lint/fuzz.sources"
sources_in "$lint/pictures" >"$lint/pictures.sources"
# The sanitizer build's options and the tests of its leak check are in that build alone.
sources_in "$lint/sanitize" |
    { grep -E "^$root/(app/sanitizer_options\.cpp|tests/sanitizer/)" || true; } \
    >"$lint/sanitize.sources"
databases="$build:build $lint/fuzz:fuzz $lint/pictures:pictures $lint/sanitize:sanitize"

cat "$lint/build.sources" "$lint/fuzz.sources" "$lint/pictures.sources" \
    "$lint/sanitize.sources" | sort >"$lint/linted"
if ours | sort | comm -23 - "$lint/linted" | grep .; then
    echo "lint: the sources above are in no compile database; configure $1 with every part on" >&2
    exit 1
fi

status=0

echo "== line length"
# Characters, not bytes: a Persian letter is two bytes in UTF-8 and one column.
if ours_and_headers | xargs env LC_ALL=C.UTF-8 grep -nE '^.{101,}'; then
    echo "lint: the lines above are longer than 100 characters" >&2
    status=1
fi

echo "== clang-tidy ($(wc -l <"$lint/linted") files)"
# Only headers in our own folders of this tree: not the build's generated ones, not /usr.
header_filter="^$root/(scoring|ui|app|tools|tests|bench)/"
for entry in $databases; do
    database=${entry%:*} name=${entry#*:}
    [ -s "$lint/$name.sources" ] || continue
    if ! xargs -P "$jobs" -n 4 clang-tidy -p "$database" --quiet --header-filter="$header_filter" \
        <"$lint/$name.sources" >"$lint/$name.clang-tidy.log" 2>&1; then
        status=1
    fi
    # "N warnings generated" counts what the header filter and the check list dropped.
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$lint/$name.clang-tidy.log" ||
        true
done

echo "== cppcheck"
# qt.cfg and googletest.cfg teach cppcheck the Qt and GoogleTest macros. cppcheck reads no Qt
# header, so two macros from there are given here: the moc revision that <QObject> defines
# (each .moc file a Qt Test source includes stops with #error without it) and
# QTEST_SET_MAIN_SOURCE_PATH from <QtTest>, used by the GUI tests' main().
moc_revision=$(grep -rhoE --include='*.moc' 'Q_MOC_OUTPUT_REVISION != [0-9]+' "$build" |
    head -n 1 | grep -oE '[0-9]+$' || true)
for entry in $databases; do
    database=${entry%:*} name=${entry#*:}
    [ -s "$lint/$name.sources" ] || continue
    filters=$(sed 's|^|--file-filter=|' "$lint/$name.sources")
    # shellcheck disable=SC2086 # one option per source
    if ! cppcheck --project="$database/compile_commands.json" $filters -j "$jobs" \
        --enable=warning,performance,portability --library=qt --library=googletest \
        ${moc_revision:+-DQ_MOC_OUTPUT_REVISION=$moc_revision} -DQTEST_SET_MAIN_SOURCE_PATH= \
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
