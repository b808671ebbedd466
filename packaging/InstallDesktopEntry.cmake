# Installs a desktop entry whose Exec= names the installed program by its
# absolute path, so that the menu starts it whether or not the program folder
# is on the session's PATH (a per-user install in ~/.local/bin often is not).
# Run at install time, with ENTRY (the source entry), ENTRY_NAME, BIN_DIR and
# DATA_DIR (relative to the install prefix) and WORK_DIR (in the build tree) set.
set(program_folder "${CMAKE_INSTALL_PREFIX}/${BIN_DIR}")
file(READ "${ENTRY}" text)
string(REGEX MATCH "\nExec=([^ \n]+)" exec_line "${text}")
set(program "${CMAKE_MATCH_1}")
set(path "${program_folder}/${program}")
if(path MATCHES " ")
  set(path "\"${path}\"")
endif()
string(REPLACE "\nExec=${program}" "\nExec=${path}" text "${text}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/${ENTRY_NAME}" "${text}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${DATA_DIR}/applications" TYPE FILE FILES "${WORK_DIR}/${ENTRY_NAME}")
