# SPDX-License-Identifier: MIT
# A Windows build made on Linux (cmake/toolchains/windows-x64-mingw.cmake):
#
#   SWIMPOINTS_QT_WINDOWS             Qt for Windows (tools/qt-windows/build.sh prints it);
#                                     needed for the window, not for the core alone.
#   SWIMPOINTS_WINDOWS_DLL_DIRS       where the DLLs the programs load are: the compiler's
#                                     runtime and Qt's libraries.
#   CMAKE_CROSSCOMPILING_EMULATOR     Wine, in a prefix of the build tree, with those DLLs
#                                     on its path (tools/run-under-wine.sh).
#   swimpoints_add_windows_window_test(...)
#                                     a window test's run: Wine on a private X display.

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

# swimpoints_add_windows_window_test(NAME test TARGET program [WINDOWS_ENV NAME=VALUE...])
# A Qt Test of the window on Windows's platform plugin, under Wine on a private X display.
# The tests with a display share one prefix, one at a time (RUN_SERIAL): Wine keeps one
# server process per prefix, with its windows on the display it started with. Wine passes
# no QT_ variable on from Linux: WINDOWS_ENV sets them in the prefix for the run.
function(swimpoints_add_windows_window_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;TARGET" "WINDOWS_ENV")
    set(environment "")
    foreach(variable IN LISTS arg_WINDOWS_ENV)
        list(APPEND environment --windows-env "${variable}")
    endforeach()
    add_test(NAME ${arg_NAME}
             COMMAND "${swimpoints_wine}" --display --qt-test-log ${environment}
                     --dlls "${dll_path}" "${PROJECT_BINARY_DIR}/wine-prefix-display"
                     "$<TARGET_FILE:${arg_TARGET}>" -platform windows)
    set_tests_properties(${arg_NAME} PROPERTIES RUN_SERIAL TRUE)
endfunction()
