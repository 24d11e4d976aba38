// --report: one JSON object that describes a run, built from its record and
// the lines typed. Numbers are the program's printed text (trimmed), as JSON
// strings, so that nothing reads them back through a binary double; texts
// are the screen's glyphs in UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "cli/ObservedRun.h"

namespace lifeexp {

// The version of the report's format (its "format" field): it goes up when
// a field goes or changes its meaning. Version 1 (lifeexp 1.0) had no such
// field, a "prompt" for each question, no "name" and no "change".
inline constexpr int kReportFormat = 2;

// A JSON string of the screen's bytes: each byte as its glyph, in UTF-8.
std::string screenString(std::string_view bytes);

// The object, pretty-printed, ending in a newline; `width` is the row width.
std::string reportJson(const RunResult& run, int width);

}  // namespace lifeexp
