# SPDX-License-Identifier: MIT
#
# cmake -DSOURCE_DIR=<tree> -P cmake/CheckLicenseHeaders.cmake
#
# Every source file (C++, CMake, shell and Python) names its licence in its header: a line
# "SPDX-License-Identifier: MIT" among its first three lines (after a #! line, if any).
# Fails with the list of files that do not.

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Identity.cmake)

file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/CMakeLists.txt ${SOURCE_DIR}/.ci/*
    ${SOURCE_DIR}/cmake/*.cmake ${SOURCE_DIR}/scripts/*.sh ${SOURCE_DIR}/data/*.sh
    ${SOURCE_DIR}/data/icons/*.sh)
foreach(folder IN ITEMS core field platform app tests bench)
    file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR}
        ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h
        ${SOURCE_DIR}/${folder}/CMakeLists.txt ${SOURCE_DIR}/${folder}/*.sh
        ${SOURCE_DIR}/${folder}/*.py ${SOURCE_DIR}/${folder}/*.py.in)
    list(APPEND sources ${found})
endforeach()

set(missing)
foreach(source IN LISTS sources)
    file(STRINGS ${SOURCE_DIR}/${source} head LIMIT_COUNT 3)
    if(NOT head MATCHES "SPDX-License-Identifier: ${KELVARIN_LICENSE}")
        list(APPEND missing ${source})
    endif()
endforeach()
list(LENGTH sources count)
if(missing)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "No \"SPDX-License-Identifier: ${KELVARIN_LICENSE}\" in the first lines of:\n  ${missing}")
endif()
message(STATUS "${count} source files name their licence")
