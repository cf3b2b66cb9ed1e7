# SPDX-License-Identifier: MIT
# The two commands of the README, and a few more for developers.
#   make run    install what the program needs, build the program alone, start it
#   make test   install what is missing, build everything, run every test
LINUX_CROSS_TESTS := test-aarch64 test-ppc64le test-s390x
CROSS_TESTS := test-windows $(LINUX_CROSS_TESTS)
.PHONY: all deps deps-program deps-windows build program run screenshot package windows windows-tree test test-portable test-sanitize test-cross $(CROSS_TESTS) bench fuzz lint format pictures clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

all: build

deps:
	@tools/install-packages.sh

deps-program:
	@tools/install-packages.sh --program

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

PROGRAM := build/program/app/Points
SCREENSHOT_TOOL := build/program/tools/screenshot/screenshot

# The program and what it installs, without the tests and benchmarks (and the packages
# only they need), in a build folder of its own (the program preset): the tests' folder,
# build/default, stays as `make build` or `make test` left it.
program: deps-program
	cmake --preset program
	cmake --build --preset program -j $(JOBS)

run: program
	@tools/run-program.sh $(PROGRAM) $(SCREENSHOT_TOOL)

# The window as it opens, and in use (a swim scored), which the AppStream metainfo shows.
screenshot: program
	@tools/run-program.sh $(PROGRAM) $(SCREENSHOT_TOOL) --screenshot docs/screenshot.png
	@tools/run-program.sh $(PROGRAM) $(SCREENSHOT_TOOL) \
	    --screenshot docs/screenshot-in-use.png --in-use

# A Debian package of the program in build/package/ (CPack builds what it installs).
package: program
	@tools/install-packages.sh --program dpkg-dev
	cpack --config build/program/CPackConfig.cmake -B build/package

# The program for Windows x64, built here: Qt for Windows is built once per machine from
# Debian's source of the host's Qt (tools/qt-windows/build.sh keeps it in ~/.cache), then
# the program against it; gives build/windows/SwimPoints-<version>-win64.zip and
# build/windows/SwimPoints-<version>-win64-setup.exe.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 nsis dpkg-dev xz-utils zip
deps-windows:
	@tools/install-packages.sh --program $(WINDOWS_PACKAGES)

windows-tree:
	qt=$$(JOBS=$(JOBS) tools/qt-windows/build.sh) && SWIMPOINTS_QT_WINDOWS=$$qt cmake --preset windows

windows: deps-windows
	@$(MAKE) --no-print-directory windows-tree
	cmake --build --preset windows -j $(JOBS) --target windows_packages

# The other systems, the portable extended-precision path and the sanitizer build run
# first, so that the last line printed counts the tests of the main build.
test: deps test-cross test-portable test-sanitize
	cmake --preset default -DSWIMPOINTS_WINDOWS_PACKAGES=$(CURDIR)/build/windows
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)

test-portable: deps
	cmake --preset portable
	cmake --build --preset portable -j $(JOBS)
	ctest --preset portable -j $(JOBS)

# The core and its tests built for Windows x64 (run under Wine) and for 64-bit ARM,
# little-endian POWER and big-endian IBM Z Linux (run under qemu-user).
test-cross: $(CROSS_TESTS)

# The whole program on Windows: the core's and the window's tests under Wine, and the
# packages (the end-to-end runs of the zip and the installer are in the main build).
test-windows: deps
	@$(MAKE) --no-print-directory windows-tree
	cmake --build --preset windows -j $(JOBS)
	cmake --build --preset windows -j $(JOBS) --target windows_packages
	ctest --preset windows -j $(JOBS)

$(LINUX_CROSS_TESTS): test-%: deps
	cmake --preset $*
	cmake --build --preset $* -j $(JOBS)
	ctest --preset $* -j $(JOBS)

test-sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

bench: build
	@tools/run-benchmarks.sh build/default

FUZZ_SECONDS ?= 180
fuzz: deps
	@tools/install-packages.sh clang libclang-rt-14-dev
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	build/fuzz/tests/fuzz/fuzz_str_to_int -max_total_time=$(FUZZ_SECONDS) -max_len=4096

# The layout (.clang-format), clang-tidy (.clang-tidy) and cppcheck over our own sources, each
# read with the commands of a build for its own system (Windows's needs Qt for Windows, built
# once per machine as for `make windows`); exits non-zero on any finding.
lint: build
	@tools/install-packages.sh clang-format clang-tidy cppcheck
	JOBS=$(JOBS) tools/lint.sh build/default

# Lays out our own sources as .clang-format says, in place.
format:
	@tools/install-packages.sh --program clang-format
	tools/our-sources.sh | xargs clang-format -i

# Draws the banner, the reference table and the icons again into resources/ (committed files).
pictures: deps
	cmake -S tools/pictures -B build/pictures -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build/pictures -j $(JOBS)
	build/pictures/make_pictures resources

clean:
	rm -rf build
