#include "platform/Cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lifeexp {
namespace {

// Glyphs of the codes 0 to 31 and 128 to 255 (32 to 127 are ASCII but for
// 127, ⌂). The upper half is the standard IBM437 mapping. Eight to a row.
// clang-format off
constexpr std::array<char32_t, 32> kLowGlyphs = {
    // blank ☺ ☻ ♥ ♦ ♣ ♠ •  ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    // ► ◄ ↕ ‼ ¶ § ▬ ↨  ↑ ↓ → ← ∟ ↔ ▲ ▼
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char32_t kDeleteGlyph = 0x2302;  // ⌂

constexpr std::array<char32_t, 128> kHighGlyphs = {
    // Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ no-break space
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

using GlyphEntry = std::pair<char32_t, std::uint8_t>;

// The glyphs outside ASCII with their codes, sorted by code point for the
// reverse look-up. Code 0 is left out: its blank belongs to code 32.
constexpr std::array<GlyphEntry, 31 + 1 + 128> makeReverseTable() {
    std::array<GlyphEntry, 31 + 1 + 128> table{};
    std::size_t n = 0;
    for (int code = 1; code < 32; ++code) {
        table[n++] = {kLowGlyphs[code], static_cast<std::uint8_t>(code)};
    }
    table[n++] = {kDeleteGlyph, 127};
    for (int code = 128; code < 256; ++code) {
        table[n++] = {kHighGlyphs[code - 128], static_cast<std::uint8_t>(code)};
    }
    std::sort(table.begin(), table.end());
    return table;
}

constexpr auto kReverse = makeReverseTable();

constexpr char32_t glyphOf(std::uint8_t code) {
    if (code < 32) return kLowGlyphs[code];
    if (code == 127) return kDeleteGlyph;
    if (code < 128) return code;
    return kHighGlyphs[code - 128];
}

// Every glyph is below U+10000: two bytes up to U+07FF, three above.
constexpr Utf8Glyph utf8Of(char32_t codePoint) {
    auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (codePoint < 0x80) return {{byte(codePoint), 0, 0}, 1};
    if (codePoint < 0x800)
        return {{byte(0xC0 | (codePoint >> 6)), byte(0x80 | (codePoint & 0x3F)), 0}, 2};
    return {{byte(0xE0 | (codePoint >> 12)), byte(0x80 | ((codePoint >> 6) & 0x3F)),
             byte(0x80 | (codePoint & 0x3F))},
            3};
}

constexpr std::array<Utf8Glyph, 256> makeUtf8Table() {
    std::array<Utf8Glyph, 256> table{};
    for (int code = 0; code < 256; ++code) {
        table[static_cast<std::size_t>(code)] = utf8Of(glyphOf(static_cast<std::uint8_t>(code)));
    }
    return table;
}

}  // namespace

constexpr std::array<Utf8Glyph, 256> kCp437Utf8 = makeUtf8Table();

char32_t cp437Glyph(std::uint8_t code) { return glyphOf(code); }

std::optional<std::uint8_t> cp437Code(char32_t codePoint) {
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<std::uint8_t>(codePoint);
    auto it = std::lower_bound(kReverse.begin(), kReverse.end(), GlyphEntry{codePoint, 0});
    if (it == kReverse.end() || it->first != codePoint) return std::nullopt;
    return it->second;
}

void appendUtf8(std::string& out, char32_t codePoint) {
    auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

void appendCp437Glyphs(std::string& out, std::span<const std::uint8_t> codes) {
    // Printable ASCII, nearly all that is printed or typed, is its own UTF-8
    // form: each stretch of it is appended whole.
    const auto* next = codes.data();
    const auto* const end = next + codes.size();
    while (next != end) {
        const auto* const other =
            std::find_if(next, end, [](std::uint8_t code) { return code < 32 || code >= 127; });
        out.append(reinterpret_cast<const char*>(next), static_cast<std::size_t>(other - next));
        if (other == end) return;
        appendCp437Glyph(out, *other);
        next = other + 1;
    }
}

}  // namespace lifeexp
