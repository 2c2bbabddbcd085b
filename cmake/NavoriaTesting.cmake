# SPDX-License-Identifier: GPL-3.0-or-later
# One QtTest executable per class or folder, linked against the libraries it
# tests (never recompiling their sources) and run headless under CTest.
#
#   navoria_add_test(NAME test_name SOURCES a.cpp ... LIBS lib ... [X11])
#
# X11 runs the test under xvfb-run, for behaviour that needs a real X server
# (global keys, the tray), with openbox and trayer's notification area started
# by scripts/desktop-session.sh; every other test uses the offscreen platform.

find_program(XVFB_RUN xvfb-run)

function(navoria_add_test)
    cmake_parse_arguments(T "X11" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE navoria_settings Qt6::Test ${T_LIBS})
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(T_X11)
        if(NOT XVFB_RUN)
            message(FATAL_ERROR "${T_NAME} needs xvfb-run (Debian package xvfb)")
        endif()
        # Under a window manager and a notification area, as on a user's desktop.
        add_test(NAME ${T_NAME} COMMAND ${XVFB_RUN} -a
                 ${PROJECT_SOURCE_DIR}/scripts/desktop-session.sh $<TARGET_FILE:${T_NAME}>)
        set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb")
    else()
        add_test(NAME ${T_NAME} COMMAND ${T_NAME})
        set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
endfunction()
