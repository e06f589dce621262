# Finds the MinGW-w64 cross compiler for 64-bit Windows (Debian: g++-mingw-w64-x86-64),
# the POSIX thread model first, into QUILLAN_MINGW_CXX. The toolchain file builds with
# it; the native build cross-builds the Windows tests where it is found.
set(QUILLAN_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(QUILLAN_MINGW_CXX
  NAMES ${QUILLAN_MINGW_TRIPLE}-g++-posix ${QUILLAN_MINGW_TRIPLE}-g++-win32
        ${QUILLAN_MINGW_TRIPLE}-g++)
