# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` and the Debian packages. Navoria's program folder (the
# program, its libraries and everything it looks for beside itself) goes under
# lib/<multiarch>/navoria as one private folder, with navoria on the path
# through bin. The stand-in simulator is a component (and a package) of its own.

include(GNUInstallDirs)

# The libraries beside the program are private: found through the program's
# run path, never through the linker's cache, so the package calls no ldconfig
# (which it would for libraries straight under lib).
if(CMAKE_LIBRARY_ARCHITECTURE)
    set(program_folder lib/${CMAKE_LIBRARY_ARCHITECTURE}/navoria)
else()
    set(program_folder lib/navoria)
endif()
set(standin_folder lib/navoria-standin)

# Who answers for the packages: the project's address, set here for a
# distribution or a fork that packages Navoria under its own.
set(NAVORIA_MAINTAINER "Navoria Maintainers <maintainers@navoria.org>"
    CACHE STRING "Maintainer of the Debian packages: name <address>")

# Links on the path to a program in its private folder.
function(navoria_install_link_on_path name target component)
    install(CODE "
        set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(MAKE_DIRECTORY \"\${bin}\")
        file(CREATE_LINK \"../${target}\" \"\${bin}/${name}\" SYMBOLIC)
        message(STATUS \"Linking: \${bin}/${name} -> ../${target}\")"
        COMPONENT ${component})
endfunction()

install(TARGETS navoria simbridge glidepane hintlatch vanelink
        RUNTIME DESTINATION ${program_folder} COMPONENT navoria
        LIBRARY DESTINATION ${program_folder} COMPONENT navoria NAMELINK_SKIP)
# Installed as a library, so that the packages strip it like the others.
install(TARGETS fs6ipc LIBRARY DESTINATION "${program_folder}/Coms Dll" COMPONENT navoria)
install(FILES data/Locations.mdb data/model.dat data/world.dat data/Title.avi
        # Tells the program that its folder is shared, so the store it edits is
        # a copy in the user's data folder.
        data/desktop/installed-layout
        DESTINATION ${program_folder} COMPONENT navoria)
install(DIRECTORY data/help/ DESTINATION ${program_folder}/help COMPONENT navoria)
navoria_install_link_on_path(navoria ${program_folder}/navoria navoria)

install(FILES data/desktop/org.navoria.Navoria.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT navoria)
# The metainfo names the homepage and its screenshots (the pictures in
# docs/screenshots, published under <homepage>/screenshots) only when the
# homepage is known.
set(NAVORIA_HOMEPAGE "" CACHE STRING "Where Navoria and its screenshots are published")
set(NAVORIA_METAINFO_URLS "")
set(NAVORIA_METAINFO_SCREENSHOTS "")
if(NAVORIA_HOMEPAGE)
    set(NAVORIA_METAINFO_URLS "  <url type=\"homepage\">${NAVORIA_HOMEPAGE}</url>\n")
    string(APPEND NAVORIA_METAINFO_SCREENSHOTS "  <screenshots>\n")
    foreach(shot IN ITEMS "main-screen|The main screen with a departure and a destination"
                          "flying|Navoria flying the aircraft, the heading strip over the simulator")
        string(REPLACE "|" ";" parts "${shot}")
        list(GET parts 0 file)
        list(GET parts 1 caption)
        set(type "")
        if(file STREQUAL "main-screen")
            set(type " type=\"default\"")
        endif()
        string(APPEND NAVORIA_METAINFO_SCREENSHOTS
               "    <screenshot${type}>\n      <caption>${caption}</caption>\n"
               "      <image>${NAVORIA_HOMEPAGE}/screenshots/${file}.png</image>\n"
               "    </screenshot>\n")
    endforeach()
    string(APPEND NAVORIA_METAINFO_SCREENSHOTS "  </screenshots>\n")
endif()
set(NAVORIA_METAINFO ${CMAKE_BINARY_DIR}/desktop/org.navoria.Navoria.metainfo.xml)
configure_file(data/desktop/org.navoria.Navoria.metainfo.xml.in ${NAVORIA_METAINFO} @ONLY)
install(FILES ${NAVORIA_METAINFO}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT navoria)
install(FILES data/desktop/icons/org.navoria.Navoria.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT navoria)
foreach(size 16 32 48 64 128 256)
    install(FILES data/desktop/icons/${size}/org.navoria.Navoria.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            COMPONENT navoria)
endforeach()

# The stand-in copies itself and its data into the folder --install names.
install(TARGETS navoria_sim RUNTIME DESTINATION ${standin_folder} COMPONENT standin)
install(FILES data/Locations.mdb data/model.dat DESTINATION ${standin_folder} COMPONENT standin)
navoria_install_link_on_path(navoria-standin ${standin_folder}/fltsim98.exe standin)
# The FlightGear bridge goes with it and installs itself the same way.
install(TARGETS fgbridge_program RUNTIME DESTINATION ${standin_folder} COMPONENT standin)
navoria_install_link_on_path(navoria-fgbridge ${standin_folder}/fgbridge standin)

# Each package's manual pages, copyright and changelog, compressed as Debian
# keeps them (gzip -n, so that a rebuild makes the same bytes).
set(navoria_package_docs)
function(navoria_install_gzipped source destination component)
    get_filename_component(name ${source} NAME)
    set(gzipped ${CMAKE_BINARY_DIR}/package/${component}/${name}.gz)
    add_custom_command(OUTPUT ${gzipped}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package/${component}
        COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" gzip ${source} ${gzipped}
        DEPENDS ${source} VERBATIM)
    set(navoria_package_docs ${navoria_package_docs} ${gzipped} PARENT_SCOPE)
    install(FILES ${gzipped} DESTINATION ${destination} COMPONENT ${component})
endfunction()

foreach(package IN ITEMS navoria navoria-standin)
    set(component navoria)
    if(package STREQUAL "navoria-standin")
        set(component standin)
    endif()
    set(NAVORIA_PACKAGE ${package})
    set(doc ${CMAKE_INSTALL_DATADIR}/doc/${package})
    configure_file(data/package/copyright.in ${CMAKE_BINARY_DIR}/package/${package}/copyright
                   @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/package/${package}/copyright DESTINATION ${doc}
            COMPONENT ${component})
    # A package without a Debian revision is native: its changelog is changelog.gz.
    configure_file(data/package/changelog.in ${CMAKE_BINARY_DIR}/package/${package}/changelog
                   @ONLY)
    navoria_install_gzipped(${CMAKE_BINARY_DIR}/package/${package}/changelog ${doc} ${component})
endforeach()
navoria_install_gzipped(${PROJECT_SOURCE_DIR}/data/man/navoria.1
                        ${CMAKE_INSTALL_MANDIR}/man1 navoria)
foreach(page IN ITEMS navoria-standin navoria-fgbridge)
    navoria_install_gzipped(${PROJECT_SOURCE_DIR}/data/man/${page}.1
                            ${CMAKE_INSTALL_MANDIR}/man1 standin)
endforeach()
add_custom_target(navoria_package_docs ALL DEPENDS ${navoria_package_docs})

# Debian packages: navoria and navoria-standin.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME navoria)
set(CPACK_PACKAGE_VENDOR "The Navoria developers")
set(CPACK_PACKAGE_CONTACT "${NAVORIA_MAINTAINER}")
# Each package's description starts with its own summary line: no shared
# summary, which CPack would put before both. CPack indents the lines after it.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL navoria standin)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The build keeps debugging symbols; the packages do not.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A companion program for the pilot, not a game itself.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_LICENSE "GPL-3.0-or-later")
set(CPACK_DEBIAN_NAVORIA_PACKAGE_NAME navoria)
set(CPACK_DEBIAN_NAVORIA_DESCRIPTION
    "Navigation companion for flight-simulator pilots\nNavoria runs beside a flight simulator: it gives the magnetic heading and\ndistance between places of a world database, finds the nearest places that\nmeet criteria, tells where the aircraft is, and flies, lands and takes off\nwith the simulator's autopilot, from an always-on-top heading strip, a tray\nicon and global hot keys.")
# The title animation plays through GStreamer.
set(CPACK_DEBIAN_NAVORIA_PACKAGE_DEPENDS "libqt6sql6-sqlite, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_NAVORIA_PACKAGE_RECOMMENDS "navoria-standin")
set(CPACK_DEBIAN_STANDIN_PACKAGE_NAME navoria-standin)
set(CPACK_DEBIAN_STANDIN_DESCRIPTION
    "Stand-in flight simulator for Navoria\nA small flight simulator that Navoria can fly on Linux: a flight model with\nan autopilot, a moving map and the link Navoria speaks. Install it with\nnavoria-standin --install FOLDER.")
include(CPack)
