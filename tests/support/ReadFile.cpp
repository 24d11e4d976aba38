/*
 * Reads a file in binary mode, so line endings and other bytes arrive unchanged.
 */
#include "support/ReadFile.h"

#include <fstream>
#include <sstream>

namespace lifeexp::testing {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace lifeexp::testing
