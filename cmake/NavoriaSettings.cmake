# SPDX-License-Identifier: GPL-3.0-or-later
# Compile settings every target of the project links.

add_library(navoria_settings INTERFACE)
target_compile_features(navoria_settings INTERFACE cxx_std_20)
target_compile_options(navoria_settings INTERFACE -Wall -Wextra -Wpedantic -Werror)
target_compile_definitions(navoria_settings INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CONTEXTLESS_CONNECT)

# lld links the many test programs several times faster than the default
# linker; where it is missing the default one links.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld NAVORIA_LINKER_LLD)
if(NAVORIA_LINKER_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# Copies a file into the program folder whenever the source changes, so the
# programs find their data beside them. Works for any kind of target, custom
# targets included: the copy is its own small target that `target` depends on.
function(navoria_lay_out_beside_programs target source destination)
    set(output ${NAVORIA_PROGRAM_FOLDER}/${destination})
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${output}
        DEPENDS ${source}
        COMMENT "Laying out ${destination} beside the programs"
        VERBATIM)
    string(MAKE_C_IDENTIFIER "${destination}" copy_name)
    add_custom_target(${target}_${copy_name} DEPENDS ${output})
    add_dependencies(${target} ${target}_${copy_name})
endfunction()

# Every target defined under folder and its subfolders, for the settings applied
# once all targets exist.
function(navoria_targets_under folder result)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(subfolder IN LISTS subfolders)
        navoria_targets_under(${subfolder} below)
        list(APPEND targets ${below})
    endforeach()
    set(${result} ${targets} PARENT_SCOPE)
endfunction()
