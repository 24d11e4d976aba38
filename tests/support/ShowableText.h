// Whether text may go to a user's terminal as it is: valid UTF-8 (no stray
// or overlong bytes, no surrogates, nothing past U+10FFFF) holding no code
// that a terminal obeys: no C0 code, no DEL and no C1 code (U+0080 to
// U+009F; xterm takes U+009B as CSI), and no invisible character that hides
// or reorders the text around it. Decoded here from the definition of
// UTF-8, apart from the program's own decoders, for the tests and fuzzers
// that check messages.
#pragma once

#include <cstddef>
#include <string_view>

namespace lifeexp::testing {

// The four forms of a UTF-8 sequence, by their lead byte: the bits that mark
// the form, its length and its smallest code point (a smaller one would be
// an overlong form).
struct Utf8Form {
    unsigned char mark;
    unsigned char markValue;
    std::size_t length;
    char32_t least;
};
inline constexpr Utf8Form kUtf8Forms[] = {
    {0x80, 0x00, 1, 0}, {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};

// Format characters that show nothing but hide, join or reorder the text
// around them, or break its line (Unicode's Cf and Zl/Zp that matter here).
inline constexpr std::u32string_view kInvisible =
    U"\u200B\u200C\u200D\u200E\u200F\u2028\u2029\u202A\u202B\u202C\u202D\u202E"
    U"\u2060\u2061\u2062\u2063\u2064\u2066\u2067\u2068\u2069\uFEFF";

inline bool isShowableText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const Utf8Form* form = nullptr;
        for (const Utf8Form& f : kUtf8Forms) {
            if ((lead & f.mark) == f.markValue) form = &f;
        }
        if (form == nullptr || i + form->length > text.size()) return false;
        char32_t codePoint = lead & ~form->mark & 0xFF;
        for (std::size_t k = 1; k < form->length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = codePoint << 6 | (next & 0x3F);
        }
        if (codePoint < form->least || codePoint > 0x10FFFF) return false;
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;
        if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F)) return false;
        if (kInvisible.find(codePoint) != std::u32string_view::npos) return false;
        i += form->length;
    }
    return true;
}

}  // namespace lifeexp::testing
