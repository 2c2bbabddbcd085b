# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` and the Debian packages. Navoria's program folder (the
# program, its libraries and everything it looks for beside itself) goes under
# lib/navoria as one private folder, with navoria on the path through bin. The
# stand-in simulator is a component (and a package) of its own.

include(GNUInstallDirs)

set(program_folder lib/navoria)
set(standin_folder lib/navoria-standin)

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
install(FILES $<TARGET_FILE:fs6ipc> DESTINATION "${program_folder}/Coms Dll" COMPONENT navoria)
install(FILES data/Locations.mdb data/model.dat data/Title.avi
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

# Debian packages: navoria and navoria-standin.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME navoria)
set(CPACK_PACKAGE_VENDOR "The Navoria developers")
set(CPACK_PACKAGE_CONTACT "The Navoria developers <navoria@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Navigation companion for flight-simulator pilots")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL navoria standin)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The build keeps debugging symbols; the packages do not.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_LICENSE "GPL-3.0-or-later")
set(CPACK_DEBIAN_NAVORIA_PACKAGE_NAME navoria)
set(CPACK_DEBIAN_NAVORIA_DESCRIPTION
    "Navigation companion for flight-simulator pilots\n Navoria runs beside a flight simulator: it gives the magnetic heading and\n distance between places of a world database, finds the nearest places that\n meet criteria, tells where the aircraft is, and flies, lands and takes off\n with the simulator's autopilot, from an always-on-top heading strip, a tray\n icon and global hot keys.")
# The title animation plays through GStreamer.
set(CPACK_DEBIAN_NAVORIA_PACKAGE_DEPENDS "libqt6sql6-sqlite, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_NAVORIA_PACKAGE_RECOMMENDS "navoria-standin")
set(CPACK_DEBIAN_STANDIN_PACKAGE_NAME navoria-standin)
set(CPACK_DEBIAN_STANDIN_DESCRIPTION
    "Stand-in flight simulator for Navoria\n A small flight simulator that Navoria can fly on Linux: a flight model with\n an autopilot, a moving map and the link Navoria speaks. Install it with\n navoria-standin --install FOLDER.")
include(CPack)
