# The libraries of the Windows cross-build (cmake/toolchain-mingw64.cmake), under the names the
# native build's pkg-config gives them: static archives from scripts/build-windows-deps.sh.

# SDL2 with the Windows libraries its static build needs, in a console program with its own main:
# without SDL2main, its WinMain and -mwindows, so the text the program prints reaches the console.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
set(sdl2_libraries ${SDL2_STATIC_LDFLAGS})
list(FILTER sdl2_libraries EXCLUDE REGEX "^(-mwindows|-lSDL2main|-lmingw32|-L.*)$")
list(REMOVE_DUPLICATES sdl2_libraries)
list(TRANSFORM sdl2_libraries REPLACE "^-lSDL2$" "${SDL2_LIBDIR}/libSDL2.a")
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_LINK_LIBRARIES "${sdl2_libraries}"
  INTERFACE_LINK_OPTIONS ""
  INTERFACE_COMPILE_OPTIONS ""
  INTERFACE_COMPILE_DEFINITIONS SDL_MAIN_HANDLED)

pkg_check_modules(SPEEXDSP REQUIRED IMPORTED_TARGET speexdsp)

# Windows has no X11: the window's loss is watched through X11 only. An empty stand-in keeps the
# libraries' declarations as they are.
add_library(PkgConfig::X11 INTERFACE IMPORTED)

# inih, when a Windows build of it is in the prefix; otherwise an empty stand-in, and the settings
# file's reader does not compile.
pkg_check_modules(INIH IMPORTED_TARGET inih)
if(NOT INIH_FOUND)
  message(WARNING "No inih for Windows in ${KOPFLOS_WINDOWS_PREFIX}: the settings file's reader "
    "will not compile")
  add_library(PkgConfig::INIH INTERFACE IMPORTED)
endif()
