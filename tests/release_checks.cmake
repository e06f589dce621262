# Checks shared by the tests of the two release archives, included by their scripts.

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

# Unpacks archive into destination and sets folder_var to the one folder it must hold:
# named like the archive without extension, holding exactly the four release files, the
# program among them under the name program.
function(unpack_release archive extension program destination folder_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${archive}
    WORKING_DIRECTORY ${destination} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    fail("cannot unpack ${archive}")
  endif()
  get_filename_component(stem ${archive} NAME)
  string(REGEX REPLACE "\\.${extension}$" "" stem ${stem})
  file(GLOB_RECURSE unpacked RELATIVE ${destination} ${destination}/*)
  list(SORT unpacked)
  set(expected ${stem}/LICENSE ${stem}/README.md ${stem}/defpackage.bpt ${stem}/${program})
  list(SORT expected)
  if(NOT unpacked STREQUAL expected)
    fail("the archive holds\n  ${unpacked}\nnot\n  ${expected}")
  endif()
  set(${folder_var} ${destination}/${stem} PARENT_SCOPE)
endfunction()

# Fails unless the conversion's console output names the two files made for package.
function(expect_files_created console package)
  string(FIND "${console}" "\nFiles ${package}.bpk && ${package}.cpp created.\n" at)
  if(at EQUAL -1)
    fail("unexpected console output:\n${console}")
  endif()
endfunction()

# Fails unless the file made holds the same bytes as the one expected.
function(expect_same_bytes made expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${made} ${expected}
    RESULT_VARIABLE differs)
  if(differs)
    fail("${made} differs from ${expected}")
  endif()
endfunction()

# Fails unless the package main source made equals the one expected but for its two
# dates, the generation time and the build date. They have a fixed width, so equal sizes
# also show that the line ends agree, which file(READ) does not keep apart.
function(expect_same_but_dates made expected)
  file(SIZE ${made} made_size)
  file(SIZE ${expected} expected_size)
  if(NOT made_size EQUAL expected_size)
    fail("${made} has ${made_size} bytes, not ${expected_size} as ${expected}")
  endif()
  foreach(which made expected)
    file(READ ${${which}} text)
    string(REGEX REPLACE "// Generated: [^\r\n]*" "// Generated:" text "${text}")
    string(REGEX REPLACE "authors, [^,\r\n]*," "authors," text "${text}")
    set(${which}_text "${text}")
  endforeach()
  if(NOT made_text STREQUAL expected_text)
    fail("${made} differs from ${expected} beyond its dates:\n${made_text}")
  endif()
endfunction()
