# Fails when a source file includes a header of a folder its library may not use:
#   cmake -DROOT=<source folder> [-DSTAMP=<file written on success>] -P check_layering.cmake
# The libraries, one per folder, depend in one direction only: app on output, parser,
# platform and text; output on parser and text; parser and platform on text; text on
# nothing. The build runs this before it compiles anything, so an include against that
# direction, such as "platform/platform.h" in parser/, stops the build.

cmake_minimum_required(VERSION 3.25)

set(layers app output parser platform text)
set(may_use_app output parser platform text)
set(may_use_output parser text)
set(may_use_parser text)
set(may_use_platform text)
set(may_use_text "")

if(NOT ROOT)
  message(FATAL_ERROR "ROOT must name the source folder")
endif()

set(wrong "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${ROOT}
       ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header
             "${line}")
      # A relative path names the folder it climbs into: "../platform/x.h".
      string(REGEX REPLACE "^(\\.\\.?/)+" "" header "${header}")
      string(REGEX MATCH "^[^/]+/" folder "${header}")
      string(REGEX REPLACE "/$" "" folder "${folder}")
      if(folder IN_LIST layers AND NOT folder STREQUAL layer
         AND NOT folder IN_LIST may_use_${layer})
        list(APPEND wrong "${source} includes ${header}: ${layer}/ may not use ${folder}/")
      endif()
    endforeach()
  endforeach()
endforeach()

if(wrong)
  list(JOIN wrong "\n  " text)
  message(FATAL_ERROR "Dependencies against the direction of the libraries:\n  ${text}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
