# SPDX-License-Identifier: GPL-3.0-or-later
# What a kind folder declares about itself, once, in its CMakeLists.txt:
#
#     brastel_kind_folder(brastel_menu
#         ROWS MenuPluginKind                      # its rows of the table of kinds, in table order,
#         HEADERS MenuPlugin.h                     # and the headers that define them
#         EMITTERS MenuPlugin.cpp MenuFields.cpp   # settings to plugin text (the fuzz build
#                                                  # compiles these against its own CodeBuffer)
#         CHECKS MenuCheck.cpp                     # the plugin check
#         WINDOWS Unit3.h Unit3.cpp Unit3.ui)      # the generator windows (Qt layer)
#
# gives the generation library NAME (plain C++) and, with Qt, the window library NAME_window.
# Everything else about a row (its name, its help file, whether it has a menu) is said by the row
# itself; a table of kinds (brastel_kind_table, kinds/KindTable.cmake) reads it from there.

function(brastel_kind_folder name)
    cmake_parse_arguments(ARG "" "" "ROWS;HEADERS;EMITTERS;CHECKS;WINDOWS" ${ARGN})
    if(NOT ARG_ROWS OR NOT ARG_HEADERS)
        message(FATAL_ERROR "brastel_kind_folder(${name}): a kind folder names its ROWS and their HEADERS")
    endif()
    add_library(${name} STATIC ${ARG_EMITTERS} ${ARG_CHECKS})
    target_link_libraries(${name} PUBLIC brastel_check)

    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    list(TRANSFORM ARG_HEADERS PREPEND "${folder}/")
    list(TRANSFORM ARG_EMITTERS PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
    set_target_properties(${name} PROPERTIES
        BRASTEL_KIND_ROWS "${ARG_ROWS}"
        BRASTEL_KIND_HEADERS "${ARG_HEADERS}"
        BRASTEL_EMITTER_SOURCES "${ARG_EMITTERS}")
    # Where a table finds the folder's library by the folder's name.
    set_property(GLOBAL PROPERTY BRASTEL_KIND_FOLDER_${folder} ${name})

    if(NOT BRASTEL_WITH_QT OR NOT ARG_WINDOWS)
        return()
    endif()
    add_library(${name}_window STATIC ${ARG_WINDOWS})
    set_target_properties(${name}_window PROPERTIES AUTOMOC ON AUTOUIC ON)
    target_link_libraries(${name}_window PUBLIC ${name} brastel_widgets)
    set(headers ${ARG_WINDOWS})
    list(FILTER headers INCLUDE REGEX "\\.h$")
    list(TRANSFORM headers PREPEND "${folder}/")
    set_target_properties(${name} PROPERTIES
        BRASTEL_KIND_WINDOW_LIBRARY ${name}_window
        BRASTEL_KIND_WINDOW_HEADERS "${headers}")
endfunction()
