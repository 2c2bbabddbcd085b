# SPDX-License-Identifier: GPL-3.0-or-later
# Compile settings every target of the project links.

add_library(navoria_settings INTERFACE)
target_compile_features(navoria_settings INTERFACE cxx_std_20)
target_compile_options(navoria_settings INTERFACE -Wall -Wextra -Wpedantic -Werror)
target_compile_definitions(navoria_settings INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CONTEXTLESS_CONNECT)

# Copies a file into the program folder whenever the source changes, so the
# programs find their data beside them.
function(navoria_lay_out_beside_programs target source destination)
    add_custom_command(
        OUTPUT ${NAVORIA_PROGRAM_FOLDER}/${destination}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source}
                ${NAVORIA_PROGRAM_FOLDER}/${destination}
        DEPENDS ${source}
        VERBATIM)
    target_sources(${target} PRIVATE ${NAVORIA_PROGRAM_FOLDER}/${destination})
endfunction()
