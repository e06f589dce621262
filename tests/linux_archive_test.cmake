# Makes the Linux release archive with CPack, unpacks it into an empty folder and
# converts the example package with the program unpacked there, from a folder of its own
# so that the template must come from beside the program. Both outputs must equal the
# example's expected files, the package main source but for its dates. With STATIC, the
# program must not need the dynamic loader.
#   cmake -DCPACK=cpack -DCONFIG=CPackConfig.cmake -DSOURCE=dir -DSTATIC=ON|OFF -DWORK=dir
#         -P linux_archive_test.cmake

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/package ${WORK}/unpacked ${WORK}/project)

execute_process(COMMAND ${CPACK} -G TGZ --config ${CONFIG} -B ${WORK}/package
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  fail("CPack failed:\n${output}")
endif()
file(GLOB archive ${WORK}/package/*.tar.gz)
list(LENGTH archive count)
if(NOT count EQUAL 1)
  fail("CPack made ${count} archives, not one:\n${output}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${archive}
  WORKING_DIRECTORY ${WORK}/unpacked RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  fail("cannot unpack ${archive}")
endif()

# One folder named like the archive, holding exactly the four release files.
get_filename_component(stem ${archive} NAME)
string(REGEX REPLACE "\\.tar\\.gz$" "" stem ${stem})
if(NOT stem MATCHES "^quillan-[0-9.]+-[a-z]+-[a-z0-9_]+$")
  fail("the archive is named ${stem}.tar.gz")
endif()
file(GLOB_RECURSE unpacked RELATIVE ${WORK}/unpacked ${WORK}/unpacked/*)
list(SORT unpacked)
set(expected ${stem}/LICENSE ${stem}/README.md ${stem}/defpackage.bpt ${stem}/quillan)
if(NOT unpacked STREQUAL expected)
  fail("the archive holds\n  ${unpacked}\nnot\n  ${expected}")
endif()
set(folder ${WORK}/unpacked/${stem})
foreach(name LICENSE README.md defpackage.bpt)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${folder}/${name} ${SOURCE}/${name}
    RESULT_VARIABLE differs)
  if(differs)
    fail("the archive's ${name} is not the project's")
  endif()
endforeach()

if(STATIC)
  execute_process(COMMAND ldd ${folder}/quillan
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT output MATCHES "not a dynamic executable|statically linked")
    fail("ldd does not call the archive's program static (status ${status}):\n${output}")
  endif()
endif()

set(example ${SOURCE}/examples/ClockKit)
file(COPY ${example}/ClockKit.dpk DESTINATION ${WORK}/project)
execute_process(COMMAND ${folder}/quillan ClockKit
  WORKING_DIRECTORY ${WORK}/project
  OUTPUT_VARIABLE console ERROR_VARIABLE console RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  fail("quillan ClockKit ended with ${status}:\n${console}")
endif()
string(FIND "${console}" "\nFiles ClockKit.bpk && ClockKit.cpp created.\n" at)
if(at EQUAL -1)
  fail("unexpected console output:\n${console}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
  ${WORK}/project/ClockKit.bpk ${example}/expected/ClockKit.bpk RESULT_VARIABLE differs)
if(differs)
  fail("ClockKit.bpk differs from the expected project file")
endif()
# The dates have a fixed width, so equal sizes also show that the line ends agree, which
# file(READ) does not keep apart.
file(SIZE ${WORK}/project/ClockKit.cpp made_size)
file(SIZE ${example}/expected/ClockKit.cpp expected_size)
if(NOT made_size EQUAL expected_size)
  fail("ClockKit.cpp has ${made_size} bytes, not ${expected_size}")
endif()
file(READ ${WORK}/project/ClockKit.cpp made)
string(REGEX REPLACE "// Generated: [0-9][0-9]-[0-9][0-9]-[0-9]+  [0-9][0-9].[0-9][0-9].[0-9][0-9]"
       "// Generated: dd-mm-yyyy  hh:nn:ss" made "${made}")
string(REGEX REPLACE "authors, [A-Z][a-z][a-z] [ 1-3][0-9] [0-9]+," "authors, Mmm dd yyyy,"
       made "${made}")
file(READ ${example}/expected/ClockKit.cpp expected_text)
if(NOT made STREQUAL expected_text)
  fail("ClockKit.cpp differs from the expected package main source beyond its dates:\n${made}")
endif()
message(STATUS "${stem}.tar.gz converts ClockKit in a folder of its own")
