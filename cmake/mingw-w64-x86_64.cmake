# Cross build of Quillan.exe for 64-bit Windows with MinGW-w64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-compiler.cmake)
if(NOT QUILLAN_MINGW_CXX)
  message(FATAL_ERROR "No MinGW-w64 cross compiler: install g++-mingw-w64-x86-64")
endif()
set(CMAKE_CXX_COMPILER ${QUILLAN_MINGW_CXX})

set(CMAKE_FIND_ROOT_PATH /usr/${QUILLAN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything linked in: the user needs no libstdc++, libgcc or winpthread DLL.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
