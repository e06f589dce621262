# Unpacks the Windows release archive into an empty folder and converts the example
# package there under Wine, with nothing but the archive's files beside it. The project
# file must equal the native build's byte for byte, and the package main source too,
# but for its dates.
#   cmake -DARCHIVE=zip -DWINE=wine64 -DNATIVE=quillan -DEXAMPLE=dpk -DWORK=dir
#         -P release_archive_test.cmake

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

if(NOT EXISTS ${ARCHIVE})
  fail("no release archive at ${ARCHIVE}")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/unpacked ${WORK}/native)

execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ARCHIVE}
  WORKING_DIRECTORY ${WORK}/unpacked RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  fail("cannot unpack ${ARCHIVE}")
endif()

# One folder named like the archive, holding exactly the four release files.
get_filename_component(stem ${ARCHIVE} NAME)
string(REGEX REPLACE "\\.zip$" "" stem ${stem})
file(GLOB_RECURSE unpacked RELATIVE ${WORK}/unpacked ${WORK}/unpacked/*)
list(SORT unpacked)
set(expected ${stem}/LICENSE ${stem}/Quillan.exe ${stem}/README.md ${stem}/defpackage.bpt)
if(NOT unpacked STREQUAL expected)
  fail("the archive holds\n  ${unpacked}\nnot\n  ${expected}")
endif()

set(folder ${WORK}/unpacked/${stem})
file(COPY ${EXAMPLE} DESTINATION ${folder})
file(COPY ${EXAMPLE} DESTINATION ${WORK}/native)
get_filename_component(package ${EXAMPLE} NAME_WE)

# Wine writes to files only, so that none of its background processes holds a pipe.
execute_process(COMMAND ${WINE} Quillan.exe ${package}
  WORKING_DIRECTORY ${folder}
  INPUT_FILE /dev/null OUTPUT_FILE ${WORK}/console.txt ERROR_FILE ${WORK}/errors.txt
  RESULT_VARIABLE status TIMEOUT 120)
# The console's lines end in CR LF; they are compared without the CR.
file(READ ${WORK}/console.txt console)
string(REPLACE "\r" "" console "${console}")
if(NOT status EQUAL 0)
  fail("Quillan.exe ${package} ended with ${status}:\n${console}")
endif()
string(FIND "${console}" "\nFiles ${package}.bpk && ${package}.cpp created.\n" at)
if(at EQUAL -1)
  fail("unexpected console output:\n${console}")
endif()

execute_process(COMMAND ${NATIVE} ${package}
  WORKING_DIRECTORY ${WORK}/native OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  fail("the native build could not convert ${package}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
  ${folder}/${package}.bpk ${WORK}/native/${package}.bpk RESULT_VARIABLE differs)
if(differs)
  fail("${package}.bpk differs from the native build's")
endif()
# The generation time and the build date are the only parts that may differ; they have
# a fixed width, so equal sizes also show that the line ends agree, which file(READ)
# does not keep apart.
file(SIZE ${folder}/${package}.cpp windows_size)
file(SIZE ${WORK}/native/${package}.cpp native_size)
if(NOT windows_size EQUAL native_size)
  fail("${package}.cpp has ${windows_size} bytes, not ${native_size} as in the native build")
endif()
function(read_source path result)
  file(READ ${path} text)
  string(REGEX REPLACE "// Generated: [^\r\n]*" "// Generated:" text "${text}")
  string(REGEX REPLACE "authors, [A-Z][a-z][a-z] [ 1-3][0-9] [0-9]+," "authors," text "${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()
read_source(${folder}/${package}.cpp windows_source)
read_source(${WORK}/native/${package}.cpp native_source)
if(NOT windows_source STREQUAL native_source)
  fail("${package}.cpp differs from the native build's beyond its dates")
endif()
message(STATUS "${ARCHIVE} converts ${package} in a folder of its own")
