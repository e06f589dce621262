# Cross build of Quillan.exe for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUILLAN_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(CMAKE_CXX_COMPILER REQUIRED
  NAMES ${QUILLAN_MINGW_TRIPLE}-g++-posix ${QUILLAN_MINGW_TRIPLE}-g++-win32
        ${QUILLAN_MINGW_TRIPLE}-g++)
find_program(CMAKE_RC_COMPILER NAMES ${QUILLAN_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUILLAN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything linked in: the user needs no libstdc++, libgcc or winpthread DLL.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Lets CMake and CTest run the built programs under Wine.
find_program(QUILLAN_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(QUILLAN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILLAN_WINE})
endif()
