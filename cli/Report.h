// --report: one JSON object that describes a run, built from its record and
// the lines typed. Numbers are the program's printed text (trimmed), as JSON
// strings, so that nothing reads them back through a binary double; texts
// are the screen's glyphs in UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "cli/ObservedRun.h"

namespace lifeexp {

// The object, pretty-printed, ending in a newline; `width` is the row width.
std::string reportJson(const RunResult& run, int width);

}  // namespace lifeexp
