# Writes OUTPUT: the page's HTML shell (SOURCE_DIR/shell.html) with the program (PROGRAM), the
# page's scripts and the game's icons (from ICON_DIRECTORY) inside, so that the one file plays
# from disk or from any web server.
include(${CMAKE_CURRENT_LIST_DIR}/base64.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/notice_texts.cmake)
file(READ ${SOURCE_DIR}/shell.html page)
# The notices' words the window says too, before the page's texts that take them.
notice_texts_script(notice_texts)
set(scripts "<script>\n${notice_texts}</script>\n")
foreach(script ${PROGRAM} ${SOURCE_DIR}/audio_stream.js ${SOURCE_DIR}/page_texts.js
    ${SOURCE_DIR}/touch_controls.js ${SOURCE_DIR}/page_bar.js ${SOURCE_DIR}/page.js)
  file(READ ${script} text)
  # Inside a script element, only this sequence would end it early.
  string(FIND "${text}" "</script" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${script} holds </script and cannot be put inside the page")
  endif()
  string(APPEND scripts "<script>\n${text}\n</script>\n")
endforeach()
string(REPLACE "<!-- SCRIPTS -->" "${scripts}" page "${page}")
# The tab's icon drawn to any size where the browser can, else the 32-pixel one; the 256-pixel
# one for a phone's home screen.
base64_of_file(${ICON_DIRECTORY}/scalable/apps/kopflos.svg svg)
base64_of_file(${ICON_DIRECTORY}/32x32/apps/kopflos.png small)
base64_of_file(${ICON_DIRECTORY}/256x256/apps/kopflos.png large)
string(CONCAT icons
  "<link rel=\"icon\" type=\"image/svg+xml\" href=\"data:image/svg+xml;base64,${svg}\">\n"
  "<link rel=\"icon\" type=\"image/png\" sizes=\"32x32\" href=\"data:image/png;base64,${small}\">\n"
  "<link rel=\"apple-touch-icon\" href=\"data:image/png;base64,${large}\">")
string(REPLACE "<!-- ICONS -->" "${icons}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
