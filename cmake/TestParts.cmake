# SPDX-License-Identifier: GPL-3.0-or-later
# Fails unless the QtTest program PROGRAM has exactly the test functions that
# FUNCTIONS (comma-separated) names, each once: a program run as several parts
# then runs every function.
#   cmake -DPROGRAM=<program> -DFUNCTIONS=a,b,c -P TestParts.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${PROGRAM} -functions OUTPUT_VARIABLE listed RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} -functions failed (${result})")
endif()
string(REGEX MATCHALL "[A-Za-z0-9_]+\\(\\)" found "${listed}")
list(TRANSFORM found REPLACE "\\(\\)$" "")
list(SORT found)
string(REPLACE "," ";" parts "${FUNCTIONS}")
list(SORT parts)
if(NOT found STREQUAL parts)
    message(FATAL_ERROR "The parts name ${parts}\nbut ${PROGRAM} has ${found}")
endif()
list(LENGTH found count)
message(STATUS "${count} test functions, each in one part")
