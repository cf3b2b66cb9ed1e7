#!/bin/sh
# SPDX-License-Identifier: MIT
# Our own C++ files, one path a line relative to the top of the tree: what tools/lint.sh
# checks and `make format` formats. Generated files (moc, uic, rcc) live in build trees,
# third-party headers outside the tree, so neither is listed.
# Usage: tools/our-sources.sh [--sources]   (--sources: the .cpp files only, no headers)
set -eu
cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"

# Every folder of ours that holds C++; a pattern's "*" crosses "/" (git's pathspec), so each
# takes the subfolders too.
folders="scoring logfile ui app tools tests bench"
patterns=""
for folder in $folders; do
    patterns="$patterns $folder/*.cpp"
    [ "${1:-}" = "--sources" ] || patterns="$patterns $folder/*.h"
done
set -f  # git expands the patterns, not the shell
# shellcheck disable=SC2086 # one pattern a word
git ls-files -- $patterns
