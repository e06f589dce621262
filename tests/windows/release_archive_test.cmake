# Unpacks the Windows release archive into an empty folder, checks that the links of its
# documents lead to its own files, and converts the example package there under Wine,
# with nothing but the archive's files beside it. The project file must equal the native
# build's byte for byte, and the package main source too, but for its dates.
#   cmake -DARCHIVE=zip -DWINE=wine64 -DNATIVE=quillan -DEXAMPLE=dpk -DWORK=dir
#         -P release_archive_test.cmake

include(${CMAKE_CURRENT_LIST_DIR}/../release_checks.cmake)

if(NOT EXISTS ${ARCHIVE})
  fail("no release archive at ${ARCHIVE}")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/unpacked ${WORK}/native)

unpack_release(${ARCHIVE} zip Quillan.exe ${WORK}/unpacked folder)
expect_links_resolve(${folder})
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
expect_files_created("${console}" ${package})

execute_process(COMMAND ${NATIVE} ${package}
  WORKING_DIRECTORY ${WORK}/native OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  fail("the native build could not convert ${package}")
endif()

expect_same_bytes(${folder}/${package}.bpk ${WORK}/native/${package}.bpk)
expect_same_but_dates(${folder}/${package}.cpp ${WORK}/native/${package}.cpp)
message(STATUS "${ARCHIVE} converts ${package} in a folder of its own")
