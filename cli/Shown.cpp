#include "cli/Shown.h"

#include <cstdint>

#include "platform/Cp437.h"

namespace lifeexp {

std::string shownBytes(std::string_view bytes) {
    std::string result(bytes);
    for (char& c : result) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code == 127) c = '?';
    }
    return result;
}

std::string quotedForTerminal(std::string_view bytes) { return "\"" + shownBytes(bytes) + "\""; }

std::string shownScreenText(std::string_view codes) {
    std::string result;
    for (const char c : codes) {
        const auto code = static_cast<std::uint8_t>(c);
        if (code < 32 || code == 127) {
            result += '?';
        } else {
            appendCp437Glyph(result, code);
        }
    }
    return result;
}

std::string quotedScreenText(std::string_view codes) {
    return "\"" + shownScreenText(codes) + "\"";
}

}  // namespace lifeexp
