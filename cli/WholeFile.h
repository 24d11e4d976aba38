// Files: the answers file read a piece at a time; the report written whole
// or not at all.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lifeexp {

// Reads what `fd` gives, a piece at a time, each to `take`, until its end or
// until `take` returns false. Returns the errno of a read that failed, or 0.
int readPieces(int fd, const std::function<bool(std::string_view)>& take);

// Writes `text` to `path` whole or not at all: into a new file beside it,
// renamed over it. Returns the reason when it cannot be done.
std::string writeWholeFile(const std::string& path, std::string_view text);

}  // namespace lifeexp
