# Makes (ACTION=setup) or removes (ACTION=cleanup) the Wine prefix of a test run.
#   cmake -DACTION=setup|cleanup -DWINE=wine64 -DWINESERVER=wineserver -DPREFIX=dir
#         -P wine_prefix.cmake
# WINEPREFIX in the environment must name PREFIX.
#
# Wine's background processes must not inherit the test's output pipes, or CTest would
# wait for them: every Wine program here writes to files.

if(NOT "$ENV{WINEPREFIX}" STREQUAL "${PREFIX}")
  message(FATAL_ERROR "WINEPREFIX must be ${PREFIX}")
endif()

function(run_logged log)
  execute_process(COMMAND ${ARGN}
    INPUT_FILE /dev/null OUTPUT_FILE ${log} ERROR_FILE ${log}
    RESULT_VARIABLE status TIMEOUT 240)
  set(status ${status} PARENT_SCOPE)
endfunction()

if(ACTION STREQUAL "setup")
  file(REMOVE_RECURSE ${PREFIX})
  file(MAKE_DIRECTORY ${PREFIX})
  # The server stays up between the many short runs of the suite, which saves most of
  # Wine's start-up time; it ends itself a minute after the last one.
  run_logged(${PREFIX}.server.log ${WINESERVER} -p60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "wineserver did not start: ${status}")
  endif()
  run_logged(${PREFIX}.boot.log ${WINE} wineboot --init)
  if(NOT status EQUAL 0)
    file(READ ${PREFIX}.boot.log log)
    message(FATAL_ERROR "wineboot --init failed (${status}):\n${log}")
  endif()
  message(STATUS "Wine prefix ready: ${PREFIX}")
elseif(ACTION STREQUAL "cleanup")
  run_logged(${PREFIX}.server.log ${WINESERVER} -k)
  file(REMOVE_RECURSE ${PREFIX})
  file(REMOVE ${PREFIX}.server.log ${PREFIX}.boot.log)
else()
  message(FATAL_ERROR "ACTION must be setup or cleanup")
endif()
