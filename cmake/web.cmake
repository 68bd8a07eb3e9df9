# The web build: the game compiled by Emscripten into one HTML file that holds the program, its
# page and its data. The font's source and the data files come from a native build, whose
# generators run on this machine (KOPFLOS_NATIVE_BUILD).

set(KOPFLOS_NATIVE_BUILD ${CMAKE_SOURCE_DIR}/build CACHE PATH
  "Native build directory holding generated/vga_font.cpp and the six data files")
set(KOPFLOS_DATA_FILES dat1.pcx chooser.pcx Song.wav schuss.wav dat2.wav dat3.wav)
foreach(file generated/vga_font.cpp ${KOPFLOS_DATA_FILES})
  if(NOT EXISTS ${KOPFLOS_NATIVE_BUILD}/${file})
    message(FATAL_ERROR "${KOPFLOS_NATIVE_BUILD}/${file} is missing: build the game natively first")
  endif()
endforeach()

# Exceptions end runs (a script that ran out, the program's own end); their catching is on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

kopflos_library(kopflos_codepage DIRS codepage)
kopflos_library(kopflos_font FILES ${KOPFLOS_NATIVE_BUILD}/generated/vga_font.cpp)
kopflos_library(kopflos_host DIRS host)
kopflos_library(kopflos_machine DIRS machine LINKS kopflos_host kopflos_font)
kopflos_library(kopflos_platform DIRS platform LINKS kopflos_machine kopflos_codepage)
include(${CMAKE_SOURCE_DIR}/cmake/program.cmake)
# The headless host writes its PNGs through libpng, which Emscripten lacks; the web host has
# a writer of its own.
kopflos_library(kopflos_host_headless DIRS host/headless EXCLUDE host/headless/shots.cpp
  LINKS kopflos_host kopflos_codepage)
kopflos_library(kopflos_host_web DIRS host/web LINKS kopflos_host kopflos_host_headless)
# The options are read as the native runner reads them; of the window's, only the scaling's
# names and the settings' layout (which reads a volume) are needed.
kopflos_library(kopflos_app
  FILES app/lib/options.cpp app/lib/run_on_host.cpp app/lib/data_files.cpp
  host/sdl/display_settings.cpp
  host/sdl/settings_layout.cpp
  LINKS kopflos_program kopflos_host_headless kopflos_host_web)

set(embedded_data "")
foreach(file ${KOPFLOS_DATA_FILES})
  list(APPEND embedded_data "SHELL:--embed-file ${KOPFLOS_NATIVE_BUILD}/${file}@/data/${file}")
endforeach()

# The program with its data, as one script that makes a fresh instance per call of
# createKopflos().
add_executable(kopflos_web_program app/web/web_main.cpp)
target_link_libraries(kopflos_web_program PRIVATE kopflos_app)
set(embedded_paths "")
foreach(file ${KOPFLOS_DATA_FILES})
  list(APPEND embedded_paths ${KOPFLOS_NATIVE_BUILD}/${file})
endforeach()
# A data file made anew is embedded anew.
set_target_properties(kopflos_web_program PROPERTIES OUTPUT_NAME kopflos SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} LINK_DEPENDS "${embedded_paths}")
target_link_options(kopflos_web_program PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE -sEXPORT_NAME=createKopflos -sSINGLE_FILE -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_kopflos_play,_kopflos_run_script
  -sEXPORTED_RUNTIME_METHODS=ccall,FS
  ${embedded_data})

# The page: the HTML shell with the program and the page's own scripts put inside.
set(page_sources ${CMAKE_SOURCE_DIR}/host/web/shell.html ${CMAKE_SOURCE_DIR}/host/web/audio_stream.js
  ${CMAKE_SOURCE_DIR}/host/web/page.js)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/kopflos.html
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/host/web
    -DPROGRAM=${CMAKE_BINARY_DIR}/kopflos.js -DOUTPUT=${CMAKE_BINARY_DIR}/kopflos.html
    -P ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake
  DEPENDS kopflos_web_program ${page_sources} ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake
  COMMENT "Putting the program into kopflos.html"
  VERBATIM)
add_custom_target(kopflos ALL DEPENDS ${CMAKE_BINARY_DIR}/kopflos.html)
