# Readies the web tests: builds the page from the native build (NATIVE_BUILD) into WEB_BUILD
# and installs the test tools from the committed lockfile.
execute_process(COMMAND ${SOURCE_DIR}/scripts/build-web.sh ${NATIVE_BUILD} ${WEB_BUILD}
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the web page did not build")
endif()
# The lockfile fixes every package; puppeteer-core downloads no browser.
execute_process(COMMAND npm ci --no-audit --no-fund WORKING_DIRECTORY ${SOURCE_DIR}/tests/web
  RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "npm ci in tests/web failed")
endif()
