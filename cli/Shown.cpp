#include "cli/Shown.h"

#include <cstdint>

#include "platform/Cp437.h"
#include "platform/Utf8.h"

namespace lifeexp {

namespace {

// Codes that a terminal obeys: C0, DEL, and C1 (U+0080 to U+009F, which
// xterm takes as controls too: U+009B is CSI).
bool isControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

// Characters that show nothing themselves but hide, join or reorder what is
// around them, or break the line: the zero-width ones and the byte order
// mark, the direction marks, embeddings, overrides and isolates, and the line
// and paragraph separators.
bool isInvisibleFormat(char32_t codePoint) {
    return (codePoint >= 0x200B && codePoint <= 0x200F) ||
           (codePoint >= 0x2028 && codePoint <= 0x202E) ||
           (codePoint >= 0x2060 && codePoint <= 0x2064) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069) || codePoint == 0xFEFF;
}

// The length of the UTF-8 sequence at the start of `bytes` and its code
// point; length 0 when no whole sequence stands there.
struct Utf8Sequence {
    std::size_t length = 0;
    char32_t codePoint = 0;
};

Utf8Sequence utf8SequenceAt(std::string_view bytes) {
    const auto first = static_cast<std::uint8_t>(bytes[0]);
    if (first < 0x80) return {1, first};
    const Utf8Lead lead = utf8Lead(first);
    if (lead.length == 0 || bytes.size() < static_cast<std::size_t>(lead.length)) return {};
    char32_t codePoint = lead.bits;
    for (int i = 1; i < lead.length; ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
        if (!utf8Continues(lead, i, byte)) return {};
        codePoint = utf8Extend(codePoint, byte);
    }
    return {static_cast<std::size_t>(lead.length), codePoint};
}

}  // namespace

std::string shownBytes(std::string_view bytes) {
    std::string result;
    while (!bytes.empty()) {
        const Utf8Sequence sequence = utf8SequenceAt(bytes);
        if (sequence.length == 0 || isControl(sequence.codePoint) ||
            isInvisibleFormat(sequence.codePoint)) {
            // A control code, an invisible one, or a byte that is no part of
            // a whole UTF-8 character (the rest of a broken sequence is
            // judged anew).
            result += '?';
            bytes.remove_prefix(sequence.length == 0 ? 1 : sequence.length);
        } else {
            result += bytes.substr(0, sequence.length);
            bytes.remove_prefix(sequence.length);
        }
    }
    return result;
}

std::string quotedForTerminal(std::string_view bytes) { return "\"" + shownBytes(bytes) + "\""; }

std::string quotedBeginning(std::string_view bytes, std::size_t most) {
    if (bytes.size() <= most) return quotedForTerminal(bytes);
    // Back to the start of the character the cut would split.
    std::size_t cut = most;
    while (cut > 0 && (static_cast<std::uint8_t>(bytes[cut]) & 0xC0) == 0x80) --cut;
    return quotedForTerminal(bytes.substr(0, cut)) + "...";
}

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
