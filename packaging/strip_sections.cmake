# Run by CPack on the staged tree: CPack's strip keeps the compiler's notes, which a package
# leaves out, as Debian's own dh_strip does.
file(GLOB executables "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games/*")
foreach(executable ${executables})
  execute_process(COMMAND ${CPACK_KOPFLOS_STRIP} --remove-section=.comment --remove-section=.note ${executable}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
