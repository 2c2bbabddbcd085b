# SPDX-License-Identifier: GPL-3.0-or-later
# One QtTest executable per class or folder, linked against the libraries it
# tests (never recompiling their sources) and run headless under CTest.
#
#   navoria_add_test(NAME test_name SOURCES a.cpp ... LIBS lib ... [X11]
#                    [TIMEOUT seconds] [COST seconds] [PARTS part=function,function ...])
#
# X11 runs the test under xvfb-run, for behaviour that needs a real X server
# (global keys, the tray), with openbox and trayer's notification area started
# by scripts/desktop-session.sh; every other test uses the offscreen platform.
#
# COST is about how long the test runs: ctest -j starts the longest first, so
# that they do not end the run alone; a fresh build has no times of its own yet.
#
# PARTS runs a long program as several CTest tests, test_name_part each running
# the test functions named after it, so that ctest -j spreads the program over
# the processors. Every function of the program must be in one part: a further
# test, test_name_parts, fails on a function left out or named twice.

find_program(XVFB_RUN xvfb-run)

# A test program's own files carry line tables only (-g1) in a RelWithDebInfo
# build: a crash's backtrace and a profile still name each function, file and
# line, but a debugger shows no local variables, arguments or types inside the
# test functions. Their full debug information was about a quarter of compiling
# them, and the test programs are the largest share of the build. The libraries and programs
# they test keep full debug information, and a Debug build or
# -DNAVORIA_TEST_FULL_DEBUG_INFO=ON gives the test files full debug information too.
option(NAVORIA_TEST_FULL_DEBUG_INFO "Full debug information in the test programs' own files" OFF)

# A test's own file includes its moc output, so the target's generated
# mocs_compilation.cpp stays empty unless a listed header declares a QObject.
# Loading the precompiled header costs more than compiling that empty file.
function(navoria_compile_empty_mocs_plainly target)
    foreach(source IN LISTS ARGN)
        if(source MATCHES "\\.h$")
            get_filename_component(header ${source} ABSOLUTE)
            file(STRINGS ${header} declares REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
            if(declares)
                return()
            endif()
        endif()
    endforeach()
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                                TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# QtTest as Qt's own target gives it, except for the two folders QFINDTESTDATA
# searches: Qt names them by absolute paths on every test file's command line,
# so the compiler cache could never share a test's object between two build
# folders (work trees, fresh clones) of the same sources.
add_library(navoria_qttest INTERFACE)
target_link_libraries(navoria_qttest INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Core)
target_include_directories(navoria_qttest SYSTEM INTERFACE
                           $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(navoria_qttest INTERFACE QT_TESTLIB_LIB)

# Names QFINDTESTDATA's folders relative to the folder ctest runs the test in,
# its build folder: the same text in every build folder made inside the source
# tree. The build folder Qt wants is the compiler's working folder, against which
# it resolves a source path the compiler was given relative, as the cache gives
# it. A test program started by hand from another folder finds its data through
# QFINDTESTDATA only when it was compiled without the cache.
function(navoria_name_test_data_folders target)
    file(RELATIVE_PATH source ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH compiler ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_BINARY_DIR})
    string(REGEX REPLACE "/$" "" compiler "${compiler}")
    if(compiler STREQUAL "")
        set(compiler .)
    endif()
    target_compile_definitions(${target} PRIVATE QT_TESTCASE_SOURCEDIR="${source}"
                                                 QT_TESTCASE_BUILDDIR="${compiler}")
endfunction()

function(navoria_add_test)
    cmake_parse_arguments(T "X11" "NAME;TIMEOUT;COST" "SOURCES;LIBS;PARTS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE navoria_settings navoria_qttest ${T_LIBS})
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    navoria_name_test_data_folders(${T_NAME})
    if(NOT NAVORIA_TEST_FULL_DEBUG_INFO)
        target_compile_options(${T_NAME} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
    endif()
    navoria_compile_empty_mocs_plainly(${T_NAME} ${T_SOURCES})
    set(platform offscreen)
    set(runner)
    if(T_X11)
        if(NOT XVFB_RUN)
            message(FATAL_ERROR "${T_NAME} needs xvfb-run (Debian package xvfb)")
        endif()
        # Under a window manager and a notification area, as on a user's desktop.
        set(platform xcb)
        set(runner ${XVFB_RUN} -a ${PROJECT_SOURCE_DIR}/scripts/desktop-session.sh)
    endif()
    # The location cache's checked copies go to the build's folder, not the user's.
    set(properties ENVIRONMENT "QT_QPA_PLATFORM=${platform}" ENVIRONMENT_MODIFICATION
                   "XDG_CACHE_HOME=set:${CMAKE_BINARY_DIR}/tests/cache")
    if(T_TIMEOUT)
        list(APPEND properties TIMEOUT ${T_TIMEOUT})
    endif()
    if(T_COST)
        list(APPEND properties COST ${T_COST})
    endif()
    if(NOT T_PARTS)
        add_test(NAME ${T_NAME} COMMAND ${runner} $<TARGET_FILE:${T_NAME}>)
        set_tests_properties(${T_NAME} PROPERTIES ${properties})
        return()
    endif()
    set(every)
    foreach(part IN LISTS T_PARTS)
        string(REGEX MATCH "^([A-Za-z0-9_]+)=(.+)$" matched "${part}")
        if(NOT matched)
            message(FATAL_ERROR "${T_NAME}: a part is name=function,function, not '${part}'")
        endif()
        string(REPLACE "," ";" functions "${CMAKE_MATCH_2}")
        list(APPEND every ${functions})
        add_test(NAME ${T_NAME}_${CMAKE_MATCH_1}
                 COMMAND ${runner} $<TARGET_FILE:${T_NAME}> ${functions})
        set_tests_properties(${T_NAME}_${CMAKE_MATCH_1} PROPERTIES ${properties})
    endforeach()
    string(REPLACE ";" "," every "${every}")
    add_test(NAME ${T_NAME}_parts
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${T_NAME}> -DFUNCTIONS=${every}
                     -P ${PROJECT_SOURCE_DIR}/cmake/TestParts.cmake)
    set_tests_properties(${T_NAME}_parts PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
