// The escape sequences of a terminal in line mode taken out of its bytes:
// each kind whole, what stays around and inside them, an input in pieces,
// and text without ESC unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/LineModeEscapes.h"

namespace lifeexp {
namespace {

// What stays of `pieces`, given one after the other, and of the ESC held at
// the end.
std::string kept(const std::vector<std::string>& pieces) {
    // One object takes every piece, because a sequence cut between two pieces is recognised only
    // if its state carries over from one call to the next.
    LineModeEscapes escapes;
    std::string out;
    for (const std::string& piece : pieces) {
        // The buffer gets the size room() asks for, not the piece's own: an ESC held from an
        // earlier piece can come out with this one. Given "\x1b" and then "x", the second call has
        // two bytes to write for one read.
        std::vector<std::uint8_t> buffer(LineModeEscapes::room(piece.size()));
        const std::size_t n = escapes.take(
            {reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()}, buffer.data());
        out.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // Only an ESC with nothing after it is still owed here: "ab\x1b" gets its ESC back, while the
    // begun sequence in "a\x1b[12" is dropped and leaves "a".
    if (escapes.finish()) out += '\x1b';
    return out;
}

TEST(LineModeEscapes, EachKindOfSequenceIsTakenOutWhole) {
    const struct {
        const char* what;
        std::string in;
        std::string out;
    } cases[] = {
        {"Left at the end of an answer", "no\x1b[D\n", "no\n"},
        {"Delete and Ctrl-Right", "f\x1b[3~\x1b[1;5C\r", "f\r"},
        {"CSI with intermediates (DECSCUSR)", "a\x1b[2 qb", "ab"},
        {"SS3 Home and modified F1", "\x1bOHx\x1bO2P", "x"},
        {"a long CSI", "1\x1b[" + std::string(300, '9') + "m2", "12"},
        {"OSC to BEL", "\x1b]0;title\ay", "y"},
        {"DCS, SOS, PM and APC to ST", "\x1bPq#\x1b\\\x1bXs\x1b\\\x1b^p\x1b\\\x1b_a\x1b\\z", "z"},
        {"a control string holds any byte", "\x1b]8;;\x03\t\xc3\xa4\a!", "!"},
        // What stays.
        {"a lone Esc before a line end", "ab\x1b\n", "ab\x1b\n"},
        {"Esc and a letter (Alt)", "\x1bx", "\x1bx"},
        {"Esc Esc and a sequence", "\x1b\x1b[A.", "\x1b."},
        {"an Esc the input ends on", "ab\x1b", "ab\x1b"},
        {"a control inside CSI", "\x1b[1\x01m", "\x01"},
        {"a Tab inside SS3", "\x1bO\t5F", "\t"},
        {"a line end inside CSI ends it", "\x1b[12\n34", "\n34"},
        {"CR LF inside a string ends it", "\x1b]0;t\r\nok", "\r\nok"},
        {"an ESC inside CSI begins the next", "\x1b[1\x1b[Dq", "q"},
        {"an ESC inside a string begins the next", "\x1b]0\x1bOAq", "q"},
        {"a byte of 128 or more breaks CSI off", "\x1b[1\xc3\xa4", "\xc3\xa4"},
        {"DEL breaks SS3 off", "\x1bO\x7f", "\x7f"},
        {"an unfinished sequence at the end", "a\x1b[12", "a"},
    };
    // Each input goes in as a single piece; the property test below covers the cuts.
    for (const auto& c : cases) EXPECT_EQ(kept({c.in}), c.out) << c.what;
}

TEST(LineModeEscapesProperty, PiecesChangeNothingAndTextWithoutEscStays) {
    // The fixed seed gives the same inputs on every run, so a failure can be repeated.
    std::mt19937 random(19);
    // ESC stands twice among the 19 characters, so that sequences begin often and run into one
    // another.
    const std::string alphabet = std::string("\x1b\x1b[O]P\\\a\r\n\x01\x7f\xc3 ab;1~");
    for (int round = 0; round < 2000; ++round) {
        std::string input;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            // Even rounds draw from the alphabet, dense in sequences; odd rounds draw from all 256
            // byte values.
            input += round % 2 == 0 ? alphabet[random() % alphabet.size()]
                                    : static_cast<char>(random() % 256);
        }
        std::vector<std::string> pieces;
        for (std::size_t at = 0; at < input.size();) {
            const std::size_t size = 1 + random() % 5;
            // substr stops at the end of the input, so the last piece may be shorter than size and
            // the position may pass the end: 7 bytes with sizes 5 and 4 give pieces of 5 and 2.
            pieces.push_back(input.substr(at, size));
            at += size;
        }
        const std::string whole = kept({input});
        EXPECT_EQ(kept(pieces), whole) << testing::PrintToString(input);
        // This bound holds for the input as a whole, not for each call, since a held ESC is
        // written later than it was read.
        EXPECT_LE(whole.size(), input.size());
        if (input.find('\x1b') == std::string::npos) {
            EXPECT_EQ(whole, input);
        }
    }
}

}  // namespace
}  // namespace lifeexp
