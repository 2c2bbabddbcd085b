# SPDX-License-Identifier: GPL-3.0-or-later
# The libraries with many files compile as a few unity files each: every file
# otherwise loads the precompiled header and parses the project's own headers
# again, which costs more than compiling its own code. Names at file scope
# (anonymous namespaces, statics) must therefore differ between the files of
# one library; a file that repeats another's is marked SKIP_UNITY_BUILD_INCLUSION
# or its library sets UNITY_BUILD OFF. -DNAVORIA_UNITY_BUILD=OFF compiles every file on its own, which
# shows a file that does not include what it uses.

option(NAVORIA_UNITY_BUILD "Compile the libraries with many files as unity files" ON)
set(NAVORIA_UNITY_MINIMUM_FILES 4)

function(navoria_unity_count_sources target result)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    set(${result} ${count} PARENT_SCOPE)
endfunction()

# Every library defined under folder and its subfolders with enough files.
function(navoria_build_libraries_as_unity folder)
    if(NOT NAVORIA_UNITY_BUILD)
        return()
    endif()
    navoria_targets_under(${folder} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        # A library that sets UNITY_BUILD itself keeps its choice.
        get_target_property(chosen ${target} UNITY_BUILD)
        navoria_unity_count_sources(${target} count)
        if(chosen MATCHES "NOTFOUND$" AND count GREATER_EQUAL NAVORIA_UNITY_MINIMUM_FILES)
            set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
        endif()
    endforeach()
endfunction()
