# Run by `cmake --install` twice, so that make uninstall (cmake/Uninstall.cmake)
# removes exactly what installs wrote, DESTDIR included, and nothing else:
#   LIFEEXP_INSTALL_STEP=begin, before anything is copied: the directories of
#     LIFEEXP_INSTALL_DIRS (relative to the prefix) that do not exist yet;
#   LIFEEXP_INSTALL_STEP=end, after the last file: every file written.
# Both lists go into LIFEEXP_INSTALL_RECORD.directories/.files in the build
# directory, added to what earlier installs recorded.

function(lifeexp_record_add file)
  set(entries "")
  if(EXISTS "${file}")
    file(STRINGS "${file}" entries)
  endif()
  list(APPEND entries ${ARGN})
  list(REMOVE_DUPLICATES entries)
  list(JOIN entries "\n" text)
  file(WRITE "${file}" "${text}\n")
endfunction()

if(LIFEEXP_INSTALL_STEP STREQUAL "begin")
  set(created "")
  foreach(dir IN LISTS LIFEEXP_INSTALL_DIRS)
    set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${dir}")
    while(NOT EXISTS "${path}")
      list(APPEND created "${path}")
      get_filename_component(path "${path}" DIRECTORY)
    endwhile()
  endforeach()
  lifeexp_record_add("${LIFEEXP_INSTALL_RECORD}.directories" ${created})
else()
  # CMAKE_INSTALL_MANIFEST_FILES: what this install wrote, without DESTDIR.
  set(written "")
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    list(APPEND written "$ENV{DESTDIR}${file}")
  endforeach()
  lifeexp_record_add("${LIFEEXP_INSTALL_RECORD}.files" ${written})
endif()
