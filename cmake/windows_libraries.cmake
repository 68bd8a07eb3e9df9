# The libraries of the Windows cross-build (cmake/toolchain-mingw64.cmake), under the names the
# native build's pkg-config gives them: static archives from scripts/build-windows-deps.sh.

# SDL2 with the Windows libraries its static build needs, for programs with their own main: without
# SDL2main, its WinMain and -mwindows (kopflos.exe alone asks for the GUI subsystem).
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

# No inih: the settings file is read by the program's own reader of inih's rules
# (host/sdl/ini_rules.cpp); an empty stand-in keeps the libraries' declarations as they are.
add_library(PkgConfig::INIH INTERFACE IMPORTED)

# mingw's localtime_r and gmtime_r, over Windows' localtime_s and gmtime_s.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS)
