# Runs the Windows unit tests under Wine in a Japanese locale and in a western one: Wine
# takes the ANSI code page from the locale it starts in (932 and 1252 here), and the
# tests of each code page's rules skip themselves in the other.
#   cmake -DWINE=wine64 -DPROGRAM=unit_tests.exe -DLOG=file -P unit_wine.cmake
# WINEPREFIX in the environment names a prepared prefix. The output goes to a file, so
# that none of Wine's background processes holds the test's pipes.

set(failed "")
foreach(locale ja_JP.UTF-8 C.UTF-8)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=${locale} ${WINE} ${PROGRAM}
    INPUT_FILE /dev/null OUTPUT_FILE ${LOG} ERROR_FILE ${LOG}
    RESULT_VARIABLE status TIMEOUT 300)
  file(READ ${LOG} output)
  message("LC_ALL=${locale}:\n${output}")
  if(NOT status EQUAL 0)
    list(APPEND failed "${locale} (${status})")
  endif()
endforeach()
file(REMOVE ${LOG})
if(failed)
  message(FATAL_ERROR "unit_tests.exe failed under ${failed}")
endif()
