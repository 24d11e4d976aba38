# Run by make test after CTest: names every test that was skipped with the
# reason it gave (the last line of its output), and with LIFEEXP_SKIPS_FAIL
# set (CI) fails when there is any, so that a run never passes on a test that
# could not run here. RESULTS is the JUnit file of `ctest --output-junit`.

file(READ "${RESULTS}" results)
if(NOT results MATCHES "<testsuite[^>]*[ \t\n]skipped=\"([0-9]+)\"")
  message(FATAL_ERROR "${RESULTS} has no count of skipped tests")
endif()
set(count ${CMAKE_MATCH_1})
if(count EQUAL 0)
  return()
endif()

string(REPLACE ";" "\\;" results "${results}")
string(REGEX MATCHALL "<testcase name=\"[^\"]*\"[^>]*status=\"notrun\">[ \t\n]*<skipped[^<]*<system-out>[^<]*"
       skips "${results}")
set(report "")
foreach(skip IN LISTS skips)
  string(REGEX REPLACE "^<testcase name=\"([^\"]*)\".*" "\\1" name "${skip}")
  string(REGEX REPLACE ".*<system-out>" "" output "${skip}")
  string(STRIP "${output}" output)
  string(FIND "${output}" "\n[  SKIPPED ] " skipped_line)
  if(skipped_line GREATER -1)
    # GoogleTest: the skip's location and message, between RUN and SKIPPED.
    string(SUBSTRING "${output}" 0 ${skipped_line} reason)
    string(REGEX REPLACE "^.*\\[ RUN      \\][^\n]*\n" "" reason "${reason}")
    string(STRIP "${reason}" reason)
    string(REGEX REPLACE "\n+" " " reason "${reason}")
  else()
    string(REGEX REPLACE ".*\n" "" reason "${output}")
  endif()
  foreach(entity "&lt;=<" "&gt;=>" "&quot;=\"" "&apos;='" "&amp;=&")
    string(REGEX MATCH "^([^=]+)=(.*)$" unused "${entity}")
    string(REPLACE "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" reason "${reason}")
  endforeach()
  string(APPEND report "\n  ${name}: ${reason}")
endforeach()

if(LIFEEXP_SKIPS_FAIL)
  message(FATAL_ERROR "${count} tests skipped, and LIFEEXP_SKIPS_FAIL is set:${report}")
endif()
message("${count} tests skipped:${report}")
