# Cross-building for 64-bit Windows with Debian's mingw-w64 (posix threads):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARVELO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TARVELO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVELO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVELO_MINGW_PREFIX}-windres)

# Libraries and headers come from the cross environment only; build tools
# from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TARVELO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests run under Wine (Debian's wine64 package); another Wine with
# -DCMAKE_CROSSCOMPILING_EMULATOR=/path/to/wine64.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64 CACHE FILEPATH
    "Runs the cross-built programs: the tests and the checker's command-line test")
