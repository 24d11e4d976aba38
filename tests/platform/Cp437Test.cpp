// Code page 437 glyphs against glibc's independent IBM437 table, the control
// code symbols against their published glyph string, UTF-8 encoding at every
// length boundary, and the glyph runs (eight ASCII codes at a time) against
// the glyphs one code at a time.
#include <gtest/gtest.h>
#include <iconv.h>

#include <random>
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

// putCp437Glyphs into a buffer of exactly its room, with guard bytes behind.
std::string putGlyphs(const std::vector<std::uint8_t>& codes) {
    constexpr char kGuard = '\x5A';
    const std::size_t room = cp437GlyphsRoom(codes.size());
    std::string buffer(room + 16, kGuard);
    const char* end = putCp437Glyphs(buffer.data(), codes);
    EXPECT_LE(static_cast<std::size_t>(end - buffer.data()), room);
    EXPECT_EQ(buffer.substr(room), std::string(16, kGuard)) << "written beyond the room";
    return buffer.substr(0, static_cast<std::size_t>(end - buffer.data()));
}

// The eight- and four-at-a-time tests must refuse a word for any one byte
// that is not printable ASCII, wherever it stands, whatever stands beside it
// (a carry or a borrow out of its lane), and take every word of printable
// ASCII. The lengths end in each of the ways: in words of eight, in a word of
// four with codes after it or not, and in fewer than four.
TEST(Cp437, GlyphRunsAgreeWithOneCodeAtATime) {
    const std::uint8_t edges[] = {0, 1, 10, 13, 31, 32, 33, 126, 127, 128, 129, 160, 254, 255};
    for (const std::size_t length : {4u, 5u, 7u, 13u, 16u, 19u}) {
        for (const std::uint8_t odd : edges) {
            for (const std::uint8_t beside :
                 {std::uint8_t{32}, std::uint8_t{126}, std::uint8_t{0}, std::uint8_t{255}}) {
                for (std::size_t at = 0; at < length; ++at) {
                    std::vector<std::uint8_t> codes(length, 'a');
                    codes[at] = odd;
                    if (at + 1 < codes.size()) codes[at + 1] = beside;
                    ASSERT_EQ(putGlyphs(codes), glyphsOneByOne(codes))
                        << "length " << length << ": code " << int{odd} << " at " << at << ", then "
                        << int{beside};
                }
            }
        }
    }
    // Every code, at every offset from the start of a word, and every length.
    std::vector<std::uint8_t> all;
    for (int code = 0; code < 256; ++code) all.push_back(static_cast<std::uint8_t>(code));
    for (std::size_t shift = 0; shift < 8; ++shift) {
        std::vector<std::uint8_t> codes(shift, 'x');
        codes.insert(codes.end(), all.begin(), all.end());
        EXPECT_EQ(putGlyphs(codes), glyphsOneByOne(codes)) << "shifted by " << shift;
    }
    std::mt19937 random(437);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> codes(random() % 40);
        for (std::uint8_t& code : codes) {
            // Mostly printable ASCII, as the program prints.
            code =
                static_cast<std::uint8_t>(random() % 8 != 0 ? 32 + random() % 95 : random() % 256);
        }
        ASSERT_EQ(putGlyphs(codes), glyphsOneByOne(codes)) << "round " << round;
        std::string appended = "kept";
        appendCp437Glyphs(appended, codes);
        ASSERT_EQ(appended, "kept" + glyphsOneByOne(codes));
    }
}

}  // namespace
}  // namespace lifeexp
