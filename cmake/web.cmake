# The web build: the game compiled by Emscripten into one HTML file that holds the program, its
# page and its data. The font's source and the data files come from a native build, whose
# generators run on this machine (KOPFLOS_NATIVE_BUILD).

set(KOPFLOS_NATIVE_BUILD ${CMAKE_SOURCE_DIR}/build CACHE PATH
  "Native build directory holding generated/vga_font.cpp and the six data files")
# The page's icons are the game's own, as the native build draws them.
set(KOPFLOS_WEB_ICONS icons/hicolor/scalable/apps/kopflos.svg icons/hicolor/32x32/apps/kopflos.png
  icons/hicolor/256x256/apps/kopflos.png)
foreach(file generated/vga_font.cpp ${KOPFLOS_DATA_FILES} ${KOPFLOS_WEB_ICONS})
  if(NOT EXISTS ${KOPFLOS_NATIVE_BUILD}/${file})
    message(FATAL_ERROR "${KOPFLOS_NATIVE_BUILD}/${file} is missing: build the game natively first")
  endif()
endforeach()

# Exceptions end runs (a script that ran out, the program's own end); their catching is on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

include(${CMAKE_SOURCE_DIR}/cmake/libraries.cmake)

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
  -sEXPORTED_FUNCTIONS=_kopflos_play,_kopflos_run_script,_kopflos_recording,_kopflos_transcript,_kopflos_redraw_page
  -sEXPORTED_RUNTIME_METHODS=ccall,FS,UTF8ToString
  ${embedded_data})

# The page: the HTML shell with the program and the page's own scripts put inside.
set(page_sources ${CMAKE_SOURCE_DIR}/host/web/shell.html ${CMAKE_SOURCE_DIR}/host/web/audio_stream.js
  ${CMAKE_SOURCE_DIR}/host/web/page_texts.js ${CMAKE_SOURCE_DIR}/host/web/touch_controls.js
  ${CMAKE_SOURCE_DIR}/host/web/page_bar.js ${CMAKE_SOURCE_DIR}/host/web/page.js)
set(icon_paths "")
foreach(file ${KOPFLOS_WEB_ICONS})
  list(APPEND icon_paths ${KOPFLOS_NATIVE_BUILD}/${file})
endforeach()
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/kopflos.html
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/host/web
    -DPROGRAM=${CMAKE_BINARY_DIR}/kopflos.js -DOUTPUT=${CMAKE_BINARY_DIR}/kopflos.html
    -DICON_DIRECTORY=${KOPFLOS_NATIVE_BUILD}/icons/hicolor -P ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake
  DEPENDS kopflos_web_program ${page_sources} ${icon_paths} ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake
    ${CMAKE_SOURCE_DIR}/cmake/base64.cmake ${CMAKE_SOURCE_DIR}/cmake/notice_texts.cmake
    ${CMAKE_SOURCE_DIR}/host/notice_texts.txt
  COMMENT "Putting the program into kopflos.html"
  VERBATIM)
add_custom_target(kopflos ALL DEPENDS ${CMAKE_BINARY_DIR}/kopflos.html)
