cmake_minimum_required(VERSION 3.25)
# Fails when a source includes a header from a layer above its own. The layers, lowest first:
# platform/, model/, then components/ and settings/, then view/, editing/, selection/ and
# printing/ with the windows. Run as: cmake -DSOURCE_DIR=<repo> -P CheckLayers.cmake
set(allowed_platform "platform")
set(allowed_model "platform;model")
set(allowed_components "platform;model;components;settings")
set(allowed_settings "platform;model;components;settings")
set(all_folders "platform;model;components;settings;view;editing;selection;printing")

set(violations "")
foreach(folder platform model components settings)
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
