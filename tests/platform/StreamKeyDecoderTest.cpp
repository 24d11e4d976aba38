// The stream's byte-to-key rules, on memory.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/StreamKeyDecoder.h"

namespace lifeexp {
namespace {

// Feeds byte strings to a StreamKeyDecoder and compares the keys that come out with expected
// lists. The table-driven tests go through decodeAll, which uses a fresh decoder per string and
// calls finish, so a sequence cut off by the end still yields its keys. Two tests drive the
// decoder themselves: one to see at which byte a key appears, the other to cut one input into
// pieces of different sizes. Both rely on the decoder keeping state between calls: after a CR, and
// inside an unfinished UTF-8 sequence.
Key ch(int code) { return Key{KeyName::Character, static_cast<std::uint8_t>(code)}; }
const Key kEnter{KeyName::Enter, 0};
const Key kRefused{KeyName::Refused, 0};

std::vector<Key> decodeAll(const std::string& bytes) {
    StreamKeyDecoder decoder;
    std::vector<Key> keys;
    // The cast keeps bytes from 128 up in range where char is signed: 0xC3 must arrive as 195, not
    // as a negative number.
    for (char byte : bytes) decoder.decode(static_cast<std::uint8_t>(byte), keys);
    decoder.finish(keys);
    return keys;
}

std::string describe(const std::vector<Key>& keys) {
    std::string text;
    for (const Key& key : keys) {
        text += std::to_string(static_cast<int>(key.name));
        if (key.name == KeyName::Character) text += ":" + std::to_string(key.code);
        text += " ";
    }
    return text;
}

struct DecodeCase {
    const char* what;
    // Filled from plain literals, so a case's bytes would end at the first zero byte; the control
    // byte test builds its strings by length instead.
    std::string bytes;
    std::vector<Key> keys;
};

void expectDecodes(const std::vector<DecodeCase>& cases) {
    for (const DecodeCase& c : cases) {
        const std::vector<Key> keys = decodeAll(c.bytes);
        EXPECT_EQ(keys, c.keys) << c.what << ": got " << describe(keys);
    }
}

TEST(StreamKeyDecoder, ControlBytesAreTheKeysOfTheKeyTable) {
    const struct {
        int byte;
        KeyName name;
    } named[] = {
        {8, KeyName::Backspace}, {127, KeyName::Delete}, {27, KeyName::Escape},
        {9, KeyName::Tab},       {3, KeyName::Break},    {18, KeyName::Insert},
        {14, KeyName::End},      {5, KeyName::CtrlEnd},  {29, KeyName::Left},
        {28, KeyName::Right},    {11, KeyName::Refused}, {12, KeyName::Refused},
        {30, KeyName::Refused},  {31, KeyName::Refused}, {2, KeyName::Refused},
        {6, KeyName::Refused},   {0, KeyName::Refused},
    };
    for (const auto& n : named) {
        const std::vector<Key> expected = {Key{n.name, 0}};
        // The count-and-character constructor keeps byte 0 as a string of length one.
        EXPECT_EQ(decodeAll(std::string(1, static_cast<char>(n.byte))), expected)
            << "byte " << n.byte;
    }
    // Every other byte below 128 is typed as itself.
    for (int byte : {1, 4, 7, 15, 16, 17, 19, 25, 26, 32, 34, 48, 65, 122, 126}) {
        const std::vector<Key> expected = {ch(byte)};
        EXPECT_EQ(decodeAll(std::string(1, static_cast<char>(byte))), expected) << "byte " << byte;
    }
}

// An LF is swallowed only directly after a CR: in CR LF LF the CR gives Enter, the first LF
// nothing and the second LF Enter again.
TEST(StreamKeyDecoder, LineEndsAreOneEnterEach) {
    expectDecodes({
        {"CR", "a\rb", {ch('a'), kEnter, ch('b')}},
        {"LF", "a\nb", {ch('a'), kEnter, ch('b')}},
        {"CR LF", "a\r\nb", {ch('a'), kEnter, ch('b')}},
        {"CR CR", "\r\r", {kEnter, kEnter}},
        {"LF LF", "\n\n", {kEnter, kEnter}},
        {"LF CR", "\n\r", {kEnter, kEnter}},
        {"CR LF LF", "\r\n\n", {kEnter, kEnter}},
        {"CR LF CR LF", "\r\n\r\n", {kEnter, kEnter}},
        {"LF after a non-CR", "\rx\n", {kEnter, ch('x'), kEnter}},
    });
}

// Calls decode without finish, so keys that are still held back show as an empty list.
TEST(StreamKeyDecoder, KeysArriveWithTheByteThatCompletesThem) {
    StreamKeyDecoder decoder;
    std::vector<Key> keys;
    decoder.decode('\r', keys);  // Enter at once, not after a look at the next byte
    EXPECT_EQ(keys, (std::vector<Key>{kEnter}));
    keys.clear();
    decoder.decode('\n', keys);
    EXPECT_TRUE(keys.empty());
    decoder.decode(0xE2, keys);
    decoder.decode(0x99, keys);
    EXPECT_TRUE(keys.empty());
    decoder.decode(0xAA, keys);
    EXPECT_EQ(keys, (std::vector<Key>{ch(13)}));
}

// A glyph whose code equals a control byte stays a Character: the note is code 13 but not Enter,
// the house 127 but not Delete.
TEST(StreamKeyDecoder, Utf8CharactersOfTheCodePageAreTyped) {
    expectDecodes({
        {"e acute", "é", {ch(130)}},
        {"note, the code of Enter", "♪", {ch(13)}},
        {"smiley", "☺", {ch(1)}},
        {"house, the code of Del", "⌂", {ch(127)}},
        {"no-break space", "\xC2\xA0", {ch(255)}},
        {"shade", "░", {ch(176)}},
        {"between line ends", "\r\xC3\xA9\n", {kEnter, ch(130), kEnter}},
    });
}

// A sequence that fails gives one Refused per byte, so the three bytes of the euro sign give
// three. The byte that breaks a sequence is decoded afresh: C3 C3 A9 is one Refused, then code
// 130. Some literals are split because a following A would be read as part of the hex escape.
TEST(StreamKeyDecoder, EveryOtherHighByteIsRefusedOnItsOwn) {
    const Key r = kRefused;
    expectDecodes({
        {"stray continuation", "\x80", {r}},
        {"FF", "\xFF", {r}},
        {"lead at end of input", "A\xC3", {ch('A'), r}},
        {"lead then ASCII",
         "\xC3"
         "A",
         {r, ch('A')}},
        {"two of three then ASCII",
         "\xE2\x99"
         "A",
         {r, r, ch('A')}},
        {"lead then lead", "\xC3\xC3\xA9", {r, ch(130)}},
        {"lead then CR LF", "\xC3\r\n", {r, kEnter}},
        {"overlong two bytes", "\xC0\x80", {r, r}},
        {"overlong three bytes", "\xE0\x80\x80", {r, r, r}},
        {"surrogate", "\xED\xA0\x80", {r, r, r}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {r, r, r, r}},
        {"F5 lead", "\xF5\x80\x80\x80", {r, r, r, r}},
        {"euro sign, not in the code page", "€", {r, r, r}},
        {"emoji, not in the code page", "😀", {r, r, r, r}},
        {"A with macron", "Ā", {r, r}},
    });
}

// The span only views the text, which must outlive it.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Keys decoded from pieces of `piece` bytes (as reads bring them) are the
// keys decoded byte by byte.
TEST(StreamKeyDecoder, KeysInPiecesAreTheKeysByteByByte) {
    // Holds CR LF, whole and broken sequences and a lone lead byte at the end, so that some piece
    // size cuts inside each. With 3 bytes per piece, the first ends on the CR and the second
    // starts with its LF.
    const std::string input = std::string("ab\r\ncd\xC3\xA9") + "e\xE2\x99\xAA\x01\x7F\xC3" +
                              "Zzz\rq\n\x80wx\by\x1B\tz\xE2\x99" + "AB\xE2";
    const std::vector<Key> expected = decodeAll(input);
    for (std::size_t piece = 1; piece <= input.size(); ++piece) {
        // One decoder serves all pieces of a size, since a sequence begun in one piece is
        // completed in the next.
        StreamKeyDecoder decoder;
        std::vector<Key> keys;
        for (std::size_t at = 0; at < input.size(); at += piece) {
            std::span<const std::uint8_t> bytes =
                bytesOf(std::string_view(input).substr(at, piece));
            while (const std::optional<Key> key = decoder.next(bytes)) keys.push_back(*key);
            // An unfinished sequence must be held in the decoder, not left in the span, because
            // the next round starts a new span.
            EXPECT_TRUE(bytes.empty()) << "pieces of " << piece;
        }
        decoder.finish(keys);
        EXPECT_EQ(keys, expected) << "pieces of " << piece;
    }
}

}  // namespace
}  // namespace lifeexp
