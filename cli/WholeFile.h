// A file written whole or not at all, for --report.
#pragma once

#include <string>
#include <string_view>

namespace lifeexp {

// Writes `text` to `path` whole or not at all: into a new file beside it,
// renamed over it. Returns the reason when it cannot be done.
std::string writeWholeFile(const std::string& path, std::string_view text);

}  // namespace lifeexp
