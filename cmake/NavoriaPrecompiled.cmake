# SPDX-License-Identifier: GPL-3.0-or-later
# One precompiled header of the Qt and standard headers that nearly every file
# includes. Parsing them is most of a file's compile time, so it is built once,
# by navoria_pch, and every C++ target reuses it.
#
# The header carries only the definitions every target shares (QtCore's and
# navoria_settings'): it is built with the other modules' include folders but
# without their QT_<MODULE>_LIB definitions, which the QtTest headers test and
# which would then leak into targets that do not link those modules. QtTest is
# left out for the same reason.

add_library(navoria_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/NavoriaPrecompiled.cpp)
target_link_libraries(navoria_pch PRIVATE navoria_settings Qt6::Core)
foreach(module IN ITEMS Gui Widgets Sql Network)
    target_include_directories(navoria_pch SYSTEM PRIVATE
        $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
endforeach()
set_target_properties(navoria_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF POSITION_INDEPENDENT_CODE ON)
target_precompile_headers(navoria_pch PRIVATE
    <algorithm> <array> <cmath> <cstdint> <functional> <memory> <optional> <vector>
    <QByteArray> <QDir> <QFile> <QFileInfo> <QList> <QObject> <QPointer> <QString>
    <QStringList> <QTimer> <QVariant>
    <QSqlDatabase> <QSqlError> <QSqlQuery>
    <QApplication> <QCheckBox> <QComboBox> <QGuiApplication> <QLabel> <QLineEdit>
    <QPainter> <QPushButton> <QScreen> <QScrollBar> <QWidget>)

# Whether target links a library matching pattern, itself or through the
# targets it links.
function(navoria_links target pattern result)
    set(${result} FALSE PARENT_SCOPE)
    foreach(property IN ITEMS LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(libraries ${target} ${property})
        foreach(library IN LISTS libraries)
            if(library MATCHES "${pattern}")
                set(${result} TRUE PARENT_SCOPE)
                return()
            endif()
            if(TARGET ${library})
                get_target_property(imported ${library} IMPORTED)
                if(NOT imported)
                    navoria_links(${library} "${pattern}" links)
                    if(links)
                        set(${result} TRUE PARENT_SCOPE)
                        return()
                    endif()
                endif()
            endif()
        endforeach()
    endforeach()
endfunction()

# Every C++ target that links Qt and the common settings, defined under folder
# and its subfolders, reuses the header; plain C++ targets, those that hide
# their symbols and the ones Qt's own functions add compile without it.
function(navoria_reuse_precompiled_header folder)
    navoria_targets_under(${folder} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(target STREQUAL navoria_pch OR NOT type MATCHES
                                              "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        # The header's declarations keep the visibility they were parsed with.
        get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
        navoria_links(${target} "^Qt6::" qt)
        navoria_links(${target} "^navoria_settings$" settings)
        if(qt AND settings AND NOT visibility)
            set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM navoria_pch)
        endif()
    endforeach()
endfunction()
