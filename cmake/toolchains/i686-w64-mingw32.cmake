# Cross-compiling for 32-bit Windows with MinGW-w64 (Debian: mingw-w64).
#   cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CORVELANTH_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${CORVELANTH_MINGW_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CORVELANTH_MINGW_TRIPLET}-g++)
set(CMAKE_RC_COMPILER ${CORVELANTH_MINGW_TRIPLET}-windres)

# Headers and libraries come from the MinGW-w64 sysroot only; programs
# (widl, wine) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${CORVELANTH_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
