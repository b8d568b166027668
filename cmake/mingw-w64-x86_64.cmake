# Cross build for 64-bit Windows with Debian's mingw-w64, POSIX thread model
# (the win32 model has no std::thread or std::mutex). Tests run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOVAK_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOVAK_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOVAK_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TOVAK_MINGW_PREFIX}-windres)

# Libraries and headers come from the cross tree only; programs from the
# machine that builds.
set(CMAKE_FIND_ROOT_PATH /usr/${TOVAK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs and test discovery run through wine.
find_program(TOVAK_WINE wine)
if(TOVAK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TOVAK_WINE})
endif()
