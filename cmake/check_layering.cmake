# Fails when a source file includes a header of a folder its library may not use:
#   cmake -DROOT=<source folder> [-DSTAMP=<file written on success>] -P check_layering.cmake
# The libraries, one per folder, depend in one direction only: app on output, parser,
# platform and text; output on parser and text; parser and platform on text; text on
# nothing. The build runs this before it compiles anything, so an include against that
# direction, such as "platform/platform.h" in parser/, stops the build.
#
# What it sees: every #include line of the five folders, a comment before the path
# included; the path as the compiler finds it, from the including file's folder first
# (where it begins with ./ or ../, or names a file there) and from the top folder else,
# with every . and .. resolved; and an include of any file of the tree outside the five
# folders, which fails too, since it could hide an include against the direction. What
# it does not see: an include whose path a macro gives, a line continued with a
# backslash, and a call against the direction without an include, such as a function
# declared by hand.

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
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(wrong "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${ROOT}
       ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(source_folder ${source} DIRECTORY)
    file(STRINGS ${ROOT}/${source} directives REGEX "^[ \t]*#")
    foreach(line IN LISTS directives)
      # Comments are blanks to the compiler, also between "#", "include" and the path.
      string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " line "${line}")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")
        continue()
      endif()
      set(written "${CMAKE_MATCH_1}")
      if(written MATCHES "^\\.\\.?/" OR EXISTS ${ROOT}/${source_folder}/${written})
        set(header "${source_folder}/${written}")
      else()
        set(header "${written}")
      endif()
      cmake_path(NORMAL_PATH header)
      string(REGEX MATCH "^[^/]+/" folder "${header}")
      string(REGEX REPLACE "/$" "" folder "${folder}")
      if(folder IN_LIST layers)
        if(NOT folder STREQUAL layer AND NOT folder IN_LIST may_use_${layer})
          list(APPEND wrong "${source} includes ${header}: ${layer}/ may not use ${folder}/")
        endif()
      elseif(NOT header MATCHES "^\\.\\./" AND EXISTS ${ROOT}/${header})
        list(APPEND wrong
             "${source} includes ${header}: a header of the tree outside the five folders")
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
