/*
 * Stateless byte-string helpers that reject a bad argument before building a result.
 */
#include "frame/TextOps.h"

#include "stop/RunStop.h"

namespace lifeexp {

std::string leftPart(std::string_view text, int n) {
    // Unchecked, -1 would cast to a huge count and return the whole text.
    if (n < 0) throw RunStop{StopCode::IllegalFunctionCall};
    return std::string(text.substr(0, static_cast<std::size_t>(n)));
}

int firstCode(std::string_view text) {
    if (text.empty()) throw RunStop{StopCode::IllegalFunctionCall};
    // Where char is signed, byte 0xE9 would otherwise give -23, not 233.
    return static_cast<std::uint8_t>(text.front());
}

std::string textOfCode(int code) {
    if (code < 0 || code > 255) throw RunStop{StopCode::IllegalFunctionCall};
    return std::string(1, static_cast<char>(code));
}

}  // namespace lifeexp
