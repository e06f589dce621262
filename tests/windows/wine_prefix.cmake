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

# Ends the prefix's server, if any, with all its programs, and removes the prefix.
# Debian's Wine keeps the server's socket in a folder of its own in the temporary
# folder, named in PREFIX/wineserver; it outlives the server, so it goes too.
function(remove_prefix)
  if(EXISTS ${PREFIX})
    run_logged(${PREFIX}.server.log ${WINESERVER} -k)
    run_logged(${PREFIX}.server.log ${WINESERVER} -w)
  endif()
  if(EXISTS ${PREFIX}/wineserver)
    file(READ ${PREFIX}/wineserver socket_folder)
    string(STRIP "${socket_folder}" socket_folder)
    if(socket_folder MATCHES "^wine-[A-Za-z0-9]+$")
      if(DEFINED ENV{TMPDIR})
        file(REMOVE_RECURSE $ENV{TMPDIR}/${socket_folder})
      else()
        file(REMOVE_RECURSE /tmp/${socket_folder})
      endif()
    endif()
  endif()
  file(REMOVE_RECURSE ${PREFIX})
  file(REMOVE ${PREFIX}.server.log)
endfunction()

if(ACTION STREQUAL "setup")
  # A loaded machine has been seen to fail the first start of a new prefix, without a
  # word; the log of a failed try is kept for the report.
  set(failures "")
  foreach(attempt RANGE 1 3)
    remove_prefix()
    file(MAKE_DIRECTORY ${PREFIX})
    # The server stays up between the many short runs of the suite, which saves most
    # of Wine's start-up time; it ends itself a minute after the last one.
    run_logged(${PREFIX}.server.log ${WINESERVER} -p60)
    if(status EQUAL 0)
      run_logged(${PREFIX}.boot.log
        ${CMAKE_COMMAND} -E env WINEDEBUG=err+all ${WINE} wineboot --init)
      if(status EQUAL 0)
        file(REMOVE ${PREFIX}.boot.log)
        message(STATUS "Wine prefix ready: ${PREFIX}")
        return()
      endif()
      file(READ ${PREFIX}.boot.log log)
      string(APPEND failures "try ${attempt}: wineboot --init ended with ${status}:\n${log}\n")
    else()
      string(APPEND failures "try ${attempt}: wineserver did not start: ${status}\n")
    endif()
  endforeach()
  file(REMOVE ${PREFIX}.boot.log)
  message(FATAL_ERROR "Cannot make the Wine prefix ${PREFIX}\n${failures}")
elseif(ACTION STREQUAL "cleanup")
  remove_prefix()
else()
  message(FATAL_ERROR "ACTION must be setup or cleanup")
endif()
