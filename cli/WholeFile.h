// Whole files: the answers file read to its end, or a read error; the
// report written whole or not at all.
#pragma once

#include <string>
#include <string_view>

namespace lifeexp {

// The bytes of a file, or the errno of the open or read that failed.
struct FileText {
    std::string bytes;
    int error = 0;
};

// Reads what `fd` gives to its end.
FileText readToEnd(int fd);

// Reads the file at `path` to its end.
FileText readWholeFile(const std::string& path);

// Writes `text` to `path` whole or not at all: into a new file beside it,
// renamed over it. Returns the reason when it cannot be done.
std::string writeWholeFile(const std::string& path, std::string_view text);

}  // namespace lifeexp
