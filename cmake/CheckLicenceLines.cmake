# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# Fails when a source file of the program, its tests, benchmarks, fuzz targets, tools or build
# lacks the licence line "SPDX-License-Identifier: GPL-3.0-or-later" among its first lines.
# Run as: cmake -DSOURCE_DIR=<repo> -P CheckLicenceLines.cmake
set(missing "")
set(checked 0)
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.cc" "${SOURCE_DIR}/*.cmake"
     "${SOURCE_DIR}/CMakeLists.txt" "${SOURCE_DIR}/*/CMakeLists.txt")
foreach(source IN LISTS sources)
    if(source MATCHES "^build" OR source MATCHES "/build" OR source MATCHES "^\\.")
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${SOURCE_DIR}/${source}" head LIMIT_COUNT 3)
    if(NOT head MATCHES "SPDX-License-Identifier: GPL-3\\.0-or-later")
        string(APPEND missing "  ${source}\n")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "Sources without the licence line:\n${missing}")
endif()
message(STATUS "Licence line: in all ${checked} sources")
