// The screen's 8-bit character set, code page 437, and its Unicode glyphs.
// Every code is shown as a glyph, control codes included: 1 to 31 are the
// symbols ☺ ☻ ♥ … ▲ ▼, 127 is ⌂, and 0 is shown as a blank. 255 is the
// no-break space U+00A0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lifeexp {

// The Unicode code point that shows `code` on the screen.
char32_t cp437Glyph(std::uint8_t code);

// The code whose glyph is `codePoint`, if code page 437 has that glyph. The
// blank U+0020 is 32 (code 0, shown as a blank too, is never the answer);
// the ASCII control code points are no glyphs and give nothing.
std::optional<std::uint8_t> cp437Code(char32_t codePoint);

// Appends the UTF-8 form of a code point (up to U+10FFFF, surrogates aside).
void appendUtf8(std::string& out, char32_t codePoint);

// The UTF-8 form of the glyph of each code, 1 to 3 bytes.
struct Utf8Glyph {
    char bytes[3];
    std::uint8_t size;
};
extern const std::array<Utf8Glyph, 256> kCp437Utf8;

// Appends the UTF-8 form of the glyph of `code`.
inline void appendCp437Glyph(std::string& out, std::uint8_t code) {
    if (code >= 32 && code < 127) {  // ASCII, its own glyph
        out.push_back(static_cast<char>(code));
        return;
    }
    const Utf8Glyph& glyph = kCp437Utf8[code];
    out.append(glyph.bytes, glyph.size);
}

// The same for each code in turn.
void appendCp437Glyphs(std::string& out, std::span<const std::uint8_t> codes);

}  // namespace lifeexp
