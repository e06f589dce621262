# Makes the Linux release archive with CPack, unpacks it into an empty folder, checks
# that the links of its documents lead to its own files, and converts the example
# package with the program unpacked there, from a folder of its own so that the template
# must come from beside the program. Both outputs must equal the example's expected
# files, the package main source but for its dates. With STATIC, the program must not
# need the dynamic loader.
#   cmake -DCPACK=cpack -DCONFIG=CPackConfig.cmake -DSOURCE=dir -DSTATIC=ON|OFF -DWORK=dir
#         -P linux_archive_test.cmake

include(${CMAKE_CURRENT_LIST_DIR}/release_checks.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/package ${WORK}/unpacked ${WORK}/project)

execute_process(COMMAND ${CPACK} --config ${CONFIG} -B ${WORK}/package
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  fail("CPack failed:\n${output}")
endif()
file(GLOB archive ${WORK}/package/*.tar.gz)
list(LENGTH archive count)
if(NOT count EQUAL 1)
  fail("CPack made ${count} archives, not one:\n${output}")
endif()

unpack_release(${archive} "tar\\.gz" quillan ${WORK}/unpacked folder quillan.1)
get_filename_component(stem ${folder} NAME)
if(NOT stem MATCHES "^quillan-[0-9.]+-[a-z]+-[a-z0-9_]+$")
  fail("the archive is named ${stem}.tar.gz")
endif()
foreach(name defpackage.bpt README.md CONTRIBUTING.md LICENSE quillan.1 docs/PERFORMANCE.md
             docs/RELIABILITY.md)
  expect_same_bytes(${folder}/${name} ${SOURCE}/${name})
endforeach()
expect_links_resolve(${folder})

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
expect_files_created("${console}" ClockKit)

expect_same_bytes(${WORK}/project/ClockKit.bpk ${example}/expected/ClockKit.bpk)
expect_same_but_dates(${WORK}/project/ClockKit.cpp ${example}/expected/ClockKit.cpp)
message(STATUS "${stem}.tar.gz converts ClockKit in a folder of its own")
