# Every library of the game, declared once for the native and the web build: each layer links
# only the layers below it. The web build (Emscripten) differs in three switches: its font
# source comes from a native build, its shots use the PNG writer without libpng, and its back
# end is the page's instead of the window's.

# The character set stands below everything: the font generator, the platform's text and the
# transcripts all read it.
kopflos_library(kopflos_codepage DIRS codepage)
if(EMSCRIPTEN)
  kopflos_library(kopflos_font FILES ${KOPFLOS_NATIVE_BUILD}/generated/vga_font.cpp)
else()
  add_subdirectory(tools/make-font)
endif()
kopflos_library(kopflos_host DIRS host)
kopflos_library(kopflos_machine DIRS machine LINKS kopflos_host kopflos_font)
kopflos_library(kopflos_platform DIRS platform LINKS kopflos_machine kopflos_codepage)
include(${CMAKE_SOURCE_DIR}/cmake/program.cmake)

# Indexed PNG shots, written through libpng or, where there is none, in deflate's stored blocks.
if(EMSCRIPTEN)
  set(KOPFLOS_PNG_WRITER stored)
else()
  set(KOPFLOS_PNG_WRITER libpng CACHE STRING "How shots are written: libpng or stored")
  set_property(CACHE KOPFLOS_PNG_WRITER PROPERTY STRINGS libpng stored)
endif()
if(KOPFLOS_PNG_WRITER STREQUAL "libpng")
  kopflos_library(kopflos_shot DIRS shot EXCLUDE shot/png_writer_stored.cpp
    LINKS kopflos_host PNG::PNG)
elseif(KOPFLOS_PNG_WRITER STREQUAL "stored")
  kopflos_library(kopflos_shot DIRS shot EXCLUDE shot/png_writer_libpng.cpp LINKS kopflos_host)
else()
  message(FATAL_ERROR "KOPFLOS_PNG_WRITER is libpng or stored, not '${KOPFLOS_PNG_WRITER}'")
endif()

# The session layer over any host: scripts, recordings and captures; the headless host is a
# header of the host interface's.
kopflos_library(kopflos_session DIRS session LINKS kopflos_host kopflos_shot kopflos_codepage)

if(EMSCRIPTEN)
  kopflos_library(kopflos_host_web DIRS host/web LINKS kopflos_host kopflos_shot)
  # The options are read as the native runner reads them; the window's own are left out.
  kopflos_library(kopflos_app FILES app/lib/options.cpp app/lib/run_on_host.cpp app/lib/data_files.cpp
    LINKS kopflos_program kopflos_session kopflos_host_web)
else()
  kopflos_library(kopflos_host_sdl DIRS host/sdl LINKS kopflos_host kopflos_shot kopflos_codepage
    PkgConfig::SDL2 PkgConfig::SPEEXDSP PkgConfig::X11 PkgConfig::INIH)
  # The notices' words, as host/notice_texts.txt has them.
  target_include_directories(kopflos_host_sdl PUBLIC ${KOPFLOS_GENERATED_INCLUDE})
  kopflos_library(kopflos_app DIRS app/lib LINKS kopflos_program kopflos_session kopflos_host_sdl)
endif()
