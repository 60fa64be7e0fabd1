# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# Fails when a source includes a header from a layer above its own. The layers, lowest first
# (a folder may include its own floor and every floor below it):
#   platform/
#   model/, settings/
#   components/
#   geometry/                        the one walk over the board, the print margin and marks
#   workspace/                       the view transform, grid, surface, renderer, rulers
#   editing/, selection/, printing/, tools/
#                                    the pointer tools, the block operations, the outputs, the
#                                    component library's compiler
#   app/                             the main window, its dialogs, the command line
# Run as: cmake -DSOURCE_DIR=<repo> -P CheckLayers.cmake
set(all_folders "")
set(allowed "")
foreach(floor_text platform "model,settings" components geometry workspace "editing,selection,printing,tools"
                   app)
    string(REPLACE "," ";" floor "${floor_text}")
    list(APPEND allowed ${floor})
    foreach(folder IN LISTS floor)
        set(allowed_${folder} "${allowed}")
        list(APPEND all_folders ${folder})
    endforeach()
endforeach()

set(violations "")
foreach(folder IN LISTS all_folders)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp"
         "${SOURCE_DIR}/${folder}/*.cc")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z]+/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z]+)/.*" "\\1" target "${line}")
            if(target IN_LIST all_folders AND NOT target IN_LIST allowed_${folder})
                file(RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
                string(APPEND violations "  ${relative}: ${line}\n")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Includes that point up the layers:\n${violations}")
endif()
message(STATUS "Include layers: every include points down or sideways")
