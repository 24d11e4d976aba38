# cmake -DFROM=file.js -DTO=copy.js -P WithoutSourceMap.cmake: copies a
# script without its "//# sourceMappingURL=" line.
file(READ ${FROM} text)
string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*\n?$" "\n" text "${text}")
file(WRITE ${TO} "${text}")
