# SPDX-License-Identifier: MIT
# A Windows build made on Linux (cmake/toolchains/windows-x64-mingw.cmake):
#
#   SWIMPOINTS_QT_WINDOWS             Qt for Windows (tools/qt-windows/build.sh prints it);
#                                     needed for the window, not for the core alone.
#   SWIMPOINTS_WINDOWS_DLL_DIRS       where the DLLs the programs load are: the compiler's
#                                     runtime and Qt's libraries.
#   CMAKE_CROSSCOMPILING_EMULATOR     Wine, in a prefix of the build tree, with those DLLs
#                                     on its path (tools/run-under-wine.sh).
#   swimpoints_run_under_wine_with_a_display(target)
#                                     a window test's emulator: Wine on a private X display,
#                                     in a prefix of its own.

set(SWIMPOINTS_QT_WINDOWS "" CACHE PATH "Qt for Windows, built by tools/qt-windows/build.sh")

# The compiler's runtime: the folders of the three DLLs a C++ program of this compiler needs.
set(SWIMPOINTS_WINDOWS_RUNTIME_DLLS "")
set(SWIMPOINTS_WINDOWS_DLL_DIRS "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(REAL_PATH "${path}" path)
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no ${dll}")
    endif()
    list(APPEND SWIMPOINTS_WINDOWS_RUNTIME_DLLS "${path}")
    get_filename_component(folder "${path}" DIRECTORY)
    list(APPEND SWIMPOINTS_WINDOWS_DLL_DIRS "${folder}")
endforeach()

if(SWIMPOINTS_QT_WINDOWS)
    # Qt's packages are found inside its own folder; its tools (moc, uic, rcc) are this
    # machine's, from the same version of Qt.
    list(APPEND CMAKE_FIND_ROOT_PATH "${SWIMPOINTS_QT_WINDOWS}")
    list(APPEND CMAKE_PREFIX_PATH "${SWIMPOINTS_QT_WINDOWS}")
    set(QT_HOST_PATH /usr CACHE PATH "Where this machine's Qt tools are")
    file(GLOB host_qt_config /usr/lib/*/cmake/Qt6/Qt6Config.cmake)
    list(GET host_qt_config 0 host_qt_config)
    get_filename_component(host_qt_cmake "${host_qt_config}" DIRECTORY)
    get_filename_component(host_qt_cmake "${host_qt_cmake}" DIRECTORY)
    set(QT_HOST_PATH_CMAKE_DIR "${host_qt_cmake}" CACHE PATH "This machine's Qt CMake packages")
    list(APPEND SWIMPOINTS_WINDOWS_DLL_DIRS "${SWIMPOINTS_QT_WINDOWS}/bin")
elseif(SWIMPOINTS_BUILD_WINDOW)
    message(FATAL_ERROR "The window for Windows needs Qt for Windows: set SWIMPOINTS_QT_WINDOWS "
                        "to the folder tools/qt-windows/build.sh prints (`make windows` does it)")
endif()
list(REMOVE_DUPLICATES SWIMPOINTS_WINDOWS_DLL_DIRS)
list(JOIN SWIMPOINTS_WINDOWS_DLL_DIRS ":" dll_path)

set(swimpoints_wine "${PROJECT_SOURCE_DIR}/tools/run-under-wine.sh")
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${swimpoints_wine}" --dlls "${dll_path}" "${PROJECT_BINARY_DIR}/wine-prefix")

# Every test with a display shares one prefix and one X server at a time (RUN_SERIAL):
# Wine keeps one server process per prefix, and its windows on the display it started with.
function(swimpoints_run_under_wine_with_a_display target)
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR
        "${swimpoints_wine};--display;--dlls;${dll_path};${PROJECT_BINARY_DIR}/wine-prefix-display")
endfunction()
