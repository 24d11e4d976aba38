# cmake -DFROM=file.js -DTO=copy.js -P PageScript.cmake: a script as the page
# loads it (TO may be FROM).
# - Its "//# sourceMappingURL=" line goes: developer tools would ask for a
#   file the page does not have.
# - It starts with V8's compile hint that its functions all run at load, so
#   that Chromium compiles them as it reads the file, not one by one as each
#   is first called while the page starts (bench/page_bench.mjs: the first
#   prompt comes about 60 ms sooner with the CPU 4x slower). Other browsers
#   read the line as a comment.
file(READ ${FROM} text)
string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*\n?$" "\n" text "${text}")
set(hint "//# allFunctionsCalledOnLoad\n")
string(FIND "${text}" "${hint}" at)
if(NOT at EQUAL 0)
  set(text "${hint}${text}")
endif()
file(WRITE ${TO} "${text}")
