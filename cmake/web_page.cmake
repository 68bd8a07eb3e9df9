# Writes OUTPUT: the page's HTML shell (SOURCE_DIR/shell.html) with the program (PROGRAM) and the
# page's scripts inside, so that the one file plays from disk or from any web server.
file(READ ${SOURCE_DIR}/shell.html page)
set(scripts "")
foreach(script ${PROGRAM} ${SOURCE_DIR}/audio_stream.js ${SOURCE_DIR}/page.js)
  file(READ ${script} text)
  # Inside a script element, only this sequence would end it early.
  string(FIND "${text}" "</script" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${script} holds </script and cannot be put inside the page")
  endif()
  string(APPEND scripts "<script>\n${text}\n</script>\n")
endforeach()
string(REPLACE "<!-- SCRIPTS -->" "${scripts}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
