# The Debian package (make package): the program in /usr/bin, the manual page
# in section 1, and /usr/share/doc/lifeexp/{copyright,changelog.gz}, built by
# CPack. Included from CMakeLists.txt with LIFEEXP_PACKAGE on; needs
# LIFEEXP_RELEASE_DATE and the generated manual page.

# The package names a real maintainer, and a published build says where to
# report bugs and where the home page is: none of them has a default, and
# the package is not made without its maintainer.
set(LIFEEXP_MAINTAINER "" CACHE STRING
    "The Debian package's maintainer, \"Name <e-mail address>\" (make package)")
set(unset_settings "")
foreach(setting LIFEEXP_MAINTAINER LIFEEXP_BUG_ADDRESS LIFEEXP_HOMEPAGE)
  if("${${setting}}" STREQUAL "")
    list(APPEND unset_settings ${setting})
  endif()
endforeach()
set(settings_hint
    "Set them when configuring, such as\n"
    "  make package CMAKE_FLAGS=\"-DLIFEEXP_MAINTAINER='Ann Example <ann@example.org>' "
    "-DLIFEEXP_BUG_ADDRESS=bugs@example.org -DLIFEEXP_HOMEPAGE=https://example.org/lifeexp\"\n"
    "LIFEEXP_MAINTAINER is the package's Maintainer field, LIFEEXP_BUG_ADDRESS where "
    "--help and the manual page tell users to report bugs, and LIFEEXP_HOMEPAGE the "
    "home page they name, also the package's Homepage field.")
string(REPLACE ";" ", " unset_list "${unset_settings}")
if(LIFEEXP_MAINTAINER STREQUAL "")
  message(FATAL_ERROR "The package needs a maintainer; not set: ${unset_list}.\n"
                      ${settings_hint})
endif()
if(NOT LIFEEXP_MAINTAINER MATCHES "^[^<>@,]*[^<>@, ] <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "LIFEEXP_MAINTAINER '${LIFEEXP_MAINTAINER}' is not of the form "
                      "'Name <e-mail address>'")
endif()
if(unset_settings)
  message(WARNING "The package is made without ${unset_list}. " ${settings_hint})
endif()
find_program(LIFEEXP_GZIP gzip REQUIRED)

set(package_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME})
set(package_files ${PROJECT_BINARY_DIR}/package)
file(MAKE_DIRECTORY ${package_files})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

# "2026-12-23" -> "Wed, 23 Dec 2026 00:00:00 +0000", the date form of a
# Debian changelog trailer (the weekday by Sakamoto's method).
function(lifeexp_rfc2822_date iso out)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" unused "${iso}")
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  set(names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  list(GET names ${index} month_name)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  list(GET weekdays ${weekday} weekday_name)
  if(day LESS 10)
    set(day "0${day}")
  endif()
  set(${out} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# Appends to `text` the words of one changelog item, wrapped to 76 columns
# after `first` (the bullet) and `rest` (the indent of its later lines).
function(lifeexp_wrap_item text words first rest)
  set(result "${${text}}")
  set(line "${first}")
  set(fresh TRUE)
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(fresh)
      string(APPEND line "${word}")
      set(fresh FALSE)
    elseif(length GREATER 76)
      string(APPEND result "${line}\n")
      set(line "${rest}${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  string(APPEND result "${line}\n")
  set(${text} "${result}" PARENT_SCOPE)
endfunction()

# The Debian changelog made from every released entry of CHANGELOG.md: each
# "### Kind" heading becomes a bullet, each item a dash under it.
function(lifeexp_debian_changelog out)
  file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG.md markdown)
  string(REPLACE ";" "\\;" markdown "${markdown}")
  string(REPLACE "\n" ";" lines "${markdown}")
  set(result "")
  set(version "")
  set(item "")
  foreach(line IN LISTS lines ITEMS "## end")
    # An item ends at the next item, heading or blank line.
    if(NOT item STREQUAL "" AND NOT line MATCHES "^  [^ ]")
      # One list element a word; a semicolon in the text stays in its word.
      string(REPLACE ";" "\\;" words "${item}")
      string(REPLACE " " ";" words "${words}")
      lifeexp_wrap_item(result "${words}" "    - " "      ")
      set(item "")
    endif()
    if(line MATCHES "^## ")
      if(NOT version STREQUAL "")
        lifeexp_rfc2822_date(${date} stamp)
        string(APPEND result "\n -- ${LIFEEXP_MAINTAINER}  ${stamp}\n")
        set(version "")
      endif()
      if(line MATCHES "^## \\[([^]]+)\\] - ([0-9-]+)$")
        set(version ${CMAKE_MATCH_1})
        set(date ${CMAKE_MATCH_2})
        if(NOT result STREQUAL "")
          string(APPEND result "\n")
        endif()
        string(APPEND result "${PROJECT_NAME} (${version}) unstable; urgency=medium\n")
      endif()
    elseif(version STREQUAL "")
    elseif(line MATCHES "^### (.+)$")
      string(APPEND result "\n  * ${CMAKE_MATCH_1}:\n")
    elseif(line MATCHES "^- (.+)$")
      set(item "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  +(.+)$")
      string(APPEND item " ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE ${out} "${result}")
endfunction()

# The copyright file in Debian's machine-readable form, from LICENSE: its
# copyright line and its text, each paragraph indented, blank lines as " .".
function(lifeexp_debian_copyright out)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.+)$")
    message(FATAL_ERROR "LICENSE has no line 'Copyright (c) YEAR HOLDER' before its text")
  endif()
  set(holder "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" text)
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text "${text}")
  file(WRITE ${out}
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: ${PROJECT_NAME}\n\n"
       "Files: *\n"
       "Copyright: ${holder}\n"
       "License: Expat\n"
       " ${text}\n")
endfunction()

lifeexp_debian_changelog(${package_files}/changelog)
lifeexp_debian_copyright(${package_files}/copyright)

# Debian gzips manual pages and changelogs at the highest level, without the
# file's name and time in the header (-n), so the package is reproducible.
add_custom_command(
  OUTPUT ${package_files}/lifeexp.1.gz ${package_files}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/lifeexp.1 ${package_files}/lifeexp.1
  COMMAND ${LIFEEXP_GZIP} -9nf ${package_files}/lifeexp.1
  COMMAND ${LIFEEXP_GZIP} -9nkf ${package_files}/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/lifeexp.1 ${package_files}/changelog
  VERBATIM)
add_custom_target(lifeexp_package_files ALL
                  DEPENDS ${package_files}/lifeexp.1.gz ${package_files}/changelog.gz)

install(FILES ${package_files}/lifeexp.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${package_files}/copyright ${package_files}/changelog.gz DESTINATION ${package_docdir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "life-expectancy questionnaire for the console")
# The extended description; CPack puts the summary line before it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "lifeexp asks about heredity, health and diet, education and occupation,
and lifestyle, and after every scored answer prints the running estimate,
the change the answer earns and the new estimate. It runs in a terminal
with a small line editor, and equally with standard input and output as
pipes, so that whole runs can be scripted and compared byte for byte.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LIFEEXP_MAINTAINER}")
if(NOT LIFEEXP_HOMEPAGE STREQUAL "")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LIFEEXP_HOMEPAGE}")
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
