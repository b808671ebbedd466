# Run by cpack after the programs are installed into its staging folder and
# before the Debian package is made: the settings file, installed under the
# package's prefix (usr/etc/pager-programmer), moves to /etc/pager-programmer.
file(GLOB_RECURSE staged_settings "${CPACK_TEMPORARY_DIRECTORY}/*/etc/pager-programmer/pager-programmer.conf")
foreach(file ${staged_settings})
  get_filename_component(folder "${file}" DIRECTORY)  # <staging>/usr/etc/pager-programmer
  get_filename_component(etc "${folder}" DIRECTORY)   # <staging>/usr/etc
  get_filename_component(prefix "${etc}" DIRECTORY)   # <staging>/usr
  get_filename_component(staging "${prefix}" DIRECTORY)
  if(NOT staging STREQUAL CPACK_TEMPORARY_DIRECTORY)
    continue()
  endif()
  file(MAKE_DIRECTORY "${staging}/etc/pager-programmer")
  file(RENAME "${file}" "${staging}/etc/pager-programmer/pager-programmer.conf")
  file(REMOVE_RECURSE "${etc}")
endforeach()
