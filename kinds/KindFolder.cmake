# SPDX-License-Identifier: GPL-3.0-or-later
# What a kind folder declares about itself, once, in its CMakeLists.txt:
#
#     brastel_kind_folder(brastel_menu
#         EMITTERS MenuPlugin.cpp MenuFields.cpp   # settings to plugin text (the fuzz build
#                                                  # compiles these against its own CodeBuffer)
#         CHECKS MenuCheck.cpp                     # the plugin check
#         WINDOWS Unit3.h Unit3.cpp Unit3.ui       # the generator windows (Qt layer)
#         HELP MenuHelp.md)                        # the windows' help pages (the row names
#                                                  # its own: Captions.help = "menu/MenuHelp.md")
#
# gives the generation library NAME (plain C++) and, with Qt, the window library NAME_window.
# The table (kinds/) links every folder's libraries; TEST_ONLY keeps a folder out of it.

function(brastel_kind_folder name)
    cmake_parse_arguments(ARG "TEST_ONLY" "" "EMITTERS;CHECKS;WINDOWS;HELP" ${ARGN})
    add_library(${name} STATIC ${ARG_EMITTERS} ${ARG_CHECKS})
    target_link_libraries(${name} PUBLIC brastel_check)
    list(TRANSFORM ARG_EMITTERS PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
    set_property(TARGET ${name} PROPERTY BRASTEL_EMITTER_SOURCES ${ARG_EMITTERS})
    if(NOT ARG_TEST_ONLY)
        set_property(GLOBAL APPEND PROPERTY BRASTEL_KIND_LIBRARIES ${name})
        # The help files as the rows name them ("menu/MenuHelp.md"), for the page.
        file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
        foreach(help IN LISTS ARG_HELP)
            set_property(GLOBAL APPEND PROPERTY BRASTEL_KIND_HELP_FILES
                "${folder}/${help}=${CMAKE_CURRENT_SOURCE_DIR}/${help}")
        endforeach()
    endif()

    if(NOT BRASTEL_WITH_QT OR NOT ARG_WINDOWS)
        return()
    endif()
    add_library(${name}_window STATIC ${ARG_WINDOWS})
    set_target_properties(${name}_window PROPERTIES AUTOMOC ON AUTOUIC ON)
    target_link_libraries(${name}_window PUBLIC ${name} brastel_widgets)
    if(ARG_HELP)
        qt_add_resources(${name}_window ${name}_help PREFIX /help FILES ${ARG_HELP})
    endif()
    if(NOT ARG_TEST_ONLY)
        set(headers ${ARG_WINDOWS})
        list(FILTER headers INCLUDE REGEX "\\.h$")
        file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
        list(TRANSFORM headers PREPEND "${folder}/")
        set_property(GLOBAL APPEND PROPERTY BRASTEL_KIND_WINDOW_LIBRARIES ${name}_window)
        set_property(GLOBAL APPEND PROPERTY BRASTEL_KIND_WINDOW_HEADERS ${headers})
    endif()
endfunction()
