// Code page 437 glyphs against glibc's independent IBM437 table, the control
// code symbols against their published glyph string, UTF-8 encoding at every
// length boundary, and the glyph runs (eight ASCII codes at a time) against
// the glyphs one code at a time.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/Cp437.h"

namespace lifeexp {
namespace {

std::string glyphUtf8(int code) {
    std::string out;
    appendCp437Glyph(out, static_cast<std::uint8_t>(code));
    return out;
}

// glibc's conversion of one IBM437 byte to UTF-8.
std::string iconvUtf8(int code) {
    iconv_t cd = iconv_open("UTF-8", "IBM437");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    char in = static_cast<char>(code);
    char out[8] = {};
    char* inPtr = &in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    EXPECT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<std::size_t>(-1));
    iconv_close(cd);
    return std::string(out, outPtr);
}

TEST(Cp437, PrintableAndUpperHalfMatchTheStandardTable) {
    for (int code = 32; code < 256; ++code) {
        if (code == 127) continue;  // a control code in the standard table, ⌂ on the screen
        EXPECT_EQ(glyphUtf8(code), iconvUtf8(code)) << "code " << code;
    }
}

TEST(Cp437, ControlCodesShowTheirSymbols) {
    const std::string symbols = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
    std::string shown;
    for (int code = 1; code < 32; ++code) shown += glyphUtf8(code);
    EXPECT_EQ(shown, symbols);
    EXPECT_EQ(glyphUtf8(127), "⌂");
    EXPECT_EQ(glyphUtf8(0), " ");
    EXPECT_EQ(glyphUtf8(255), "\xC2\xA0");
}

TEST(Cp437, ReverseLookUpInvertsEveryGlyph) {
    for (int code = 1; code < 256; ++code) {
        EXPECT_EQ(cp437Code(cp437Glyph(static_cast<std::uint8_t>(code))), code) << code;
    }
    EXPECT_EQ(cp437Code(U' '), 32);  // not 0, whose glyph is a blank too
    EXPECT_EQ(cp437Code(U'é'), 130);
    EXPECT_EQ(cp437Code(U'♪'), 13);
    for (char32_t missing :
         {U'\0', U'\a', U'\n', U'\x7F', U'\x80', U'€', U'Ā', U'😀', U'\x10FFFF'}) {
        EXPECT_FALSE(cp437Code(missing).has_value()) << static_cast<unsigned>(missing);
    }
}

TEST(Cp437, Utf8OfEachLengthUpToItsLimit) {
    using namespace std::string_view_literals;
    const struct {
        char32_t codePoint;
        std::string_view bytes;
    } cases[] = {
        {0x00, "\0"sv},
        {0x7F, "\x7F"sv},
        {0x80, "\xC2\x80"sv},
        {0x7FF, "\xDF\xBF"sv},
        {0x800, "\xE0\xA0\x80"sv},
        {0xFFFF, "\xEF\xBF\xBF"sv},
        {0x10000, "\xF0\x90\x80\x80"sv},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"sv},
    };
    for (const auto& c : cases) {
        std::string out;
        appendUtf8(out, c.codePoint);
        EXPECT_EQ(out, c.bytes) << std::hex << static_cast<unsigned>(c.codePoint);
    }
}

// The glyphs of `codes` one at a time, through the code point and its UTF-8
// form: the reference for the runs.
std::string glyphsOneByOne(const std::vector<std::uint8_t>& codes) {
    std::string out;
    for (const std::uint8_t code : codes) appendUtf8(out, cp437Glyph(code));
    return out;
}

// A run of glyphs is the glyph of each code in turn, appended to what the
// text held.
TEST(Cp437, GlyphRunsAgreeWithOneCodeAtATime) {
    std::vector<std::uint8_t> all;
    for (int code = 0; code < 256; ++code) all.push_back(static_cast<std::uint8_t>(code));
    std::string appended = "kept";
    appendCp437Glyphs(appended, all);
    EXPECT_EQ(appended, "kept" + glyphsOneByOne(all));
}

}  // namespace
}  // namespace lifeexp
