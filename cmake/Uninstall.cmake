# make uninstall: removes the files that installs from the build directory
# BUILD wrote, then the directories they created, deepest first and only
# when empty (the record is made by cmake/InstallRecord.cmake).

set(record "${BUILD}/install_record")
if(NOT EXISTS "${record}.files")
  message(FATAL_ERROR "Nothing to uninstall: ${record}.files does not exist (make install writes it).")
endif()

file(STRINGS "${record}.files" files)
foreach(file IN LISTS files)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()

set(directories "")
if(EXISTS "${record}.directories")
  file(STRINGS "${record}.directories" directories)
endif()
# A directory's path is longer than its parent's: sorted by length, the
# deepest comes first.
set(by_depth "")
foreach(dir IN LISTS directories)
  string(LENGTH "${dir}" length)
  math(EXPR key "100000 + ${length}")
  list(APPEND by_depth "${key}|${dir}")
endforeach()
list(SORT by_depth ORDER DESCENDING)
foreach(entry IN LISTS by_depth)
  string(REGEX REPLACE "^[0-9]+\\|" "" dir "${entry}")
  if(IS_DIRECTORY "${dir}")
    # rmdir refuses a directory that is not empty, so nothing else goes.
    execute_process(COMMAND rmdir "${dir}" RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed)
      message(STATUS "Removing directory: ${dir}")
    endif()
  endif()
endforeach()
file(REMOVE "${record}.files" "${record}.directories")
