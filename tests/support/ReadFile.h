// A whole file's bytes, for the tests that compare with files of data.
#pragma once

#include <filesystem>
#include <string>

namespace lifeexp::testing {

// Empty when the file cannot be read.
std::string readFile(const std::filesystem::path& path);

}  // namespace lifeexp::testing
