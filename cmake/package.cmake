# The installed documents (manual page, changelog, copyright, AppStream metainfo) and the
# Debian package that `make package` builds from the install tree with CPack.

# Where the project lives in public and who answers for the package: settings, so that a fork or
# a release can give its own without touching the files.
set(KOPFLOS_HOMEPAGE "https://kopflos.example" CACHE STRING "The project's public address")
set(KOPFLOS_SCREENSHOTS_URL "${KOPFLOS_HOMEPAGE}/screenshots" CACHE STRING
  "Where the README's screenshots (docs/screenshots/NAME.png) are published")
set(KOPFLOS_MAINTAINER "Kopflos developers <developers@kopflos.example>" CACHE STRING
  "The package's maintainer, as Name <address>")
set(KOPFLOS_APPSTREAM_ID "de.kopflos.Kopflos")

# Debian's changelog wants the date as RFC 2822, the manual page and the metainfo as ISO 8601.
execute_process(COMMAND date -u -R -d "${KOPFLOS_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE KOPFLOS_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)

set(packaging_dir ${CMAKE_BINARY_DIR}/packaging)
# The manual page names the data folder of this build's own prefix (make install PREFIX=... sets
# it at configure time), and stands in build/man/man6, where `man -M build/man kopflos` finds it.
set(KOPFLOS_INSTALLED_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/kopflos)
set(manual_page ${CMAKE_BINARY_DIR}/man/man6/kopflos.6)
configure_file(packaging/kopflos.6.in ${manual_page} @ONLY)
configure_file(packaging/changelog.in ${packaging_dir}/changelog @ONLY)
configure_file(packaging/metainfo.xml.in
  ${packaging_dir}/${KOPFLOS_APPSTREAM_ID}.metainfo.xml @ONLY)

# Debian keeps manual pages and changelogs gzipped, at the best ratio and without a timestamp.
foreach(document ${manual_page} ${packaging_dir}/changelog)
  get_filename_component(name ${document} NAME)
  add_custom_command(OUTPUT ${packaging_dir}/${name}.gz
    COMMAND gzip -9 -n -c ${document} > ${packaging_dir}/${name}.gz
    DEPENDS ${document}
    COMMENT "Compressing ${name}")
endforeach()
add_custom_target(kopflos_documents ALL
  DEPENDS ${packaging_dir}/kopflos.6.gz ${packaging_dir}/changelog.gz)
# So that building the game alone (make play, make install) leaves nothing to install missing.
add_dependencies(kopflos kopflos_documents)

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/kopflos)
install(FILES packaging/kopflos.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/kopflos.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_dir}/changelog.gz packaging/copyright DESTINATION ${doc_dir})
install(FILES ${packaging_dir}/${KOPFLOS_APPSTREAM_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kopflos)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KOPFLOS_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KOPFLOS_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A cross-build names its target's architecture (its toolchain file does); else dpkg's own.
if(KOPFLOS_DEBIAN_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${KOPFLOS_DEBIAN_ARCHITECTURE})
endif()
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/strip_sections.cmake)
# The strip for the executable's processor, which the host's own may not read.
set(CPACK_KOPFLOS_STRIP ${CMAKE_STRIP})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(READ packaging/description.txt KOPFLOS_DESCRIPTION)
string(STRIP "${KOPFLOS_DESCRIPTION}" KOPFLOS_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${KOPFLOS_DESCRIPTION}")
include(CPack)
