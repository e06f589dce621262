# The Windows side of the native test run: Quillan.exe and the unit tests are built by
# the mingw-w64 preset, with its tests, in a folder of this build (mingw-w64/), and the
# unit tests, the end-to-end suite and the release archive are run under Wine. Without the cross compiler, Wine or the
# GoogleTest sources, the tests report themselves skipped.

option(QUILLAN_WINDOWS_SUITE
  "Cross-build Quillan.exe and test it under Wine when the tools are present" ON)

set(QUILLAN_WINDOWS_SKIP_REASON "")
if(QUILLAN_WINDOWS_SUITE)
  include(${PROJECT_SOURCE_DIR}/cmake/mingw-w64-compiler.cmake)
  find_program(QUILLAN_WINE64 NAMES wine64 PATHS /usr/lib/wine)
  if(QUILLAN_WINE64)
    get_filename_component(wine_dir ${QUILLAN_WINE64} DIRECTORY)
    find_program(QUILLAN_WINESERVER NAMES wineserver64 wineserver HINTS ${wine_dir})
  endif()
  if(NOT QUILLAN_MINGW_CXX)
    set(QUILLAN_WINDOWS_SKIP_REASON
      "the MinGW-w64 cross compiler (g++-mingw-w64-x86-64) is not installed")
  elseif(NOT QUILLAN_WINE64 OR NOT QUILLAN_WINESERVER)
    set(QUILLAN_WINDOWS_SKIP_REASON "Wine (wine64) is not installed")
  elseif(NOT EXISTS ${QUILLAN_GOOGLETEST_SOURCE}/src/gtest-all.cc)
    set(QUILLAN_WINDOWS_SKIP_REASON
      "no GoogleTest sources (googletest) in QUILLAN_GOOGLETEST_SOURCE=${QUILLAN_GOOGLETEST_SOURCE}")
  endif()
else()
  set(QUILLAN_WINDOWS_SKIP_REASON "QUILLAN_WINDOWS_SUITE is OFF")
endif()

set(wine_tests unit.wine e2e.wine e2e.wine.meeting release.archive)
set(windows_dir ${CMAKE_BINARY_DIR}/mingw-w64)
set(windows_archive ${windows_dir}/Quillan-${PROJECT_VERSION}-win64.zip)

if(QUILLAN_WINDOWS_SUITE AND QUILLAN_MINGW_CXX
   AND EXISTS ${QUILLAN_GOOGLETEST_SOURCE}/src/gtest-all.cc)
  # This build's warning rule and GoogleTest sources are handed on.
  include(ExternalProject)
  ExternalProject_Add(quillan_windows
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${windows_dir}
    CONFIGURE_COMMAND ${CMAKE_COMMAND} --preset mingw-w64 -S <SOURCE_DIR> -B <BINARY_DIR>
      -G ${CMAKE_GENERATOR} -DBUILD_TESTING=ON
      -DQUILLAN_WARNINGS_AS_ERRORS=${QUILLAN_WARNINGS_AS_ERRORS}
      -DQUILLAN_GOOGLETEST_SOURCE=${QUILLAN_GOOGLETEST_SOURCE}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    TEST_COMMAND "")
  # The release archive, remade after every build so that it holds what was tested.
  ExternalProject_Add_Step(quillan_windows package
    COMMAND ${CMAKE_CPACK_COMMAND} --config CPackConfig.cmake
    WORKING_DIRECTORY ${windows_dir}
    DEPENDEES build
    ALWAYS ON
    LOG ON)
endif()

if(QUILLAN_WINDOWS_SKIP_REASON)
  foreach(name ${wine_tests})
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: ${QUILLAN_WINDOWS_SKIP_REASON}")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
  endforeach()
  return()
endif()

# A Wine prefix of its own, made at the start of the run and removed at its end; the
# build folder's hash keeps two build trees apart.
if(DEFINED ENV{TMPDIR})
  set(temp_dir $ENV{TMPDIR})
else()
  set(temp_dir /tmp)
endif()
string(MD5 build_hash ${CMAKE_BINARY_DIR})
string(SUBSTRING ${build_hash} 0 12 build_hash)
set(wine_prefix ${temp_dir}/quillan-wine-${build_hash})
set(wine_environment
  WINEPREFIX=${wine_prefix}
  WINEDEBUG=-all
  # No offer to install Mono or Gecko while the prefix is made, and no menu entries or
  # file associations written to the user's home folder.
  WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d)

foreach(action setup cleanup)
  add_test(NAME wine.prefix.${action}
    COMMAND ${CMAKE_COMMAND} -DACTION=${action} -DWINE=${QUILLAN_WINE64}
            -DWINESERVER=${QUILLAN_WINESERVER} -DPREFIX=${wine_prefix}
            -P ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.cmake)
  string(TOUPPER ${action} fixture_role)
  set_tests_properties(wine.prefix.${action} PROPERTIES
    ENVIRONMENT "${wine_environment}" FIXTURES_${fixture_role} wine TIMEOUT 300)
endforeach()

add_test(NAME unit.wine
  COMMAND ${CMAKE_COMMAND} -DWINE=${QUILLAN_WINE64} -DPROGRAM=${windows_dir}/tests/unit_tests.exe
          -DLOG=${CMAKE_CURRENT_BINARY_DIR}/unit-wine.log
          -P ${CMAKE_CURRENT_LIST_DIR}/unit_wine.cmake)

set(wine_run --quillan=${windows_dir}/Quillan.exe --launcher=${QUILLAN_WINE64} --windows
    --template=${PROJECT_SOURCE_DIR}/defpackage.bpt)
add_test(NAME e2e.wine
  COMMAND e2e_tests ${wine_run} --holder=${windows_dir}/tests/windows/hold_file.exe
          --examples=${PROJECT_SOURCE_DIR}/examples --gtest_filter=-RunsThatMeet.*)
# The runs that meet, under Wine.
add_test(NAME e2e.wine.meeting COMMAND e2e_tests ${wine_run} --gtest_filter=RunsThatMeet.*)
set_tests_properties(e2e.wine.meeting PROPERTIES LABELS stress)

add_test(NAME release.archive
  COMMAND ${CMAKE_COMMAND} -DARCHIVE=${windows_archive} -DWINE=${QUILLAN_WINE64}
          -DNATIVE=$<TARGET_FILE:quillan>
          -DEXAMPLE=${PROJECT_SOURCE_DIR}/examples/ClockKit/ClockKit.dpk
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/release-archive
          -P ${CMAKE_CURRENT_LIST_DIR}/release_archive_test.cmake)

# The tests that share the one Wine prefix run one at a time, also under ctest -j.
set_tests_properties(${wine_tests} PROPERTIES
  ENVIRONMENT "${wine_environment}" FIXTURES_REQUIRED wine RESOURCE_LOCK wine TIMEOUT 600)
set_tests_properties(release.archive PROPERTIES TIMEOUT 300)
