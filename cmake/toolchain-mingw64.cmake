# Cross-builds for 64-bit Windows with Debian's mingw-w64 (POSIX threads) against the static
# libraries scripts/build-windows-deps.sh puts in one prefix; what the build runs, Wine runs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KOPFLOS_WINDOWS_TARGET x86_64-w64-mingw32)

# The POSIX-threads compilers: only they give the C++ standard library std::thread and std::mutex.
set(CMAKE_C_COMPILER ${KOPFLOS_WINDOWS_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KOPFLOS_WINDOWS_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${KOPFLOS_WINDOWS_TARGET}-windres)

# The libraries' prefix: -DKOPFLOS_WINDOWS_PREFIX, else $KOPFLOS_WINDOWS_PREFIX, else the cache's
# (where the script builds them by default).
if(NOT KOPFLOS_WINDOWS_PREFIX)
  if(DEFINED ENV{KOPFLOS_WINDOWS_PREFIX})
    set(KOPFLOS_WINDOWS_PREFIX $ENV{KOPFLOS_WINDOWS_PREFIX})
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(KOPFLOS_WINDOWS_PREFIX $ENV{XDG_CACHE_HOME}/kopflos/windows/prefix)
  else()
    set(KOPFLOS_WINDOWS_PREFIX $ENV{HOME}/.cache/kopflos/windows/prefix)
  endif()
endif()
set(KOPFLOS_WINDOWS_PREFIX ${KOPFLOS_WINDOWS_PREFIX} CACHE PATH "The Windows libraries' prefix")
# try_compile projects read this file again without the cache; they are given the prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KOPFLOS_WINDOWS_PREFIX)

# Headers and libraries come from mingw's own root and the prefix only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${KOPFLOS_WINDOWS_TARGET} ${KOPFLOS_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the prefix's .pc files and none of the host's.
set(ENV{PKG_CONFIG_LIBDIR} ${KOPFLOS_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# One executable that needs only Windows' own DLLs: mingw's zlib as its archive (beside it stands
# an import library for zlib1.dll), and the C and C++ runtimes and winpthread linked in.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Programs the build runs (generators, test discovery) run under Wine, in a Wine prefix of their
# own beside the libraries, without the Mono and Gecko installers asking for a window.
find_program(KOPFLOS_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KOPFLOS_WINE)
  get_filename_component(wine_prefix ${KOPFLOS_WINDOWS_PREFIX}/../wine ABSOLUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${wine_prefix} WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml= ${KOPFLOS_WINE})
endif()
