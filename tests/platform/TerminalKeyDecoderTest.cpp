#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/TerminalKeyDecoder.h"

namespace lifeexp {
namespace {

Key chr(int code) { return Key{KeyName::Character, static_cast<std::uint8_t>(code)}; }
const Key kRefused = named(KeyName::Refused);

struct Case {
    const char* what;
    std::string bytes;
    Key key;
    std::size_t length;
};

// A complete key at the front of the input: the same with or without more
// bytes to come, and unchanged by whatever follows it.
TEST(TerminalKeyDecoder, DecodesEachKeyOfTheTableWithItsLength) {
    const std::vector<Case> cases = {
        // Control bytes.
        {"CR is Enter", "\r", named(KeyName::Enter), 1},
        {"LF is Ctrl-Enter, refused", "\n", kRefused, 1},
        {"127 is Backspace", "\x7f", named(KeyName::Backspace), 1},
        {"Ctrl-H is Backspace", "\x08", named(KeyName::Backspace), 1},
        {"Ctrl-C is Break", "\x03", named(KeyName::Break), 1},
        {"Tab", "\t", named(KeyName::Tab), 1},
        {"Ctrl-N is End", "\x0e", named(KeyName::End), 1},
        {"Ctrl-E is Ctrl-End", "\x05", named(KeyName::CtrlEnd), 1},
        {"Ctrl-R is Ins", "\x12", named(KeyName::Insert), 1},
        {"28 is Right", "\x1c", named(KeyName::Right), 1},
        {"29 is Left", "\x1d", named(KeyName::Left), 1},
        {"Ctrl-K Home refused", "\x0b", kRefused, 1},
        {"Ctrl-L Ctrl-Home refused", "\x0c", kRefused, 1},
        {"30 Up refused", "\x1e", kRefused, 1},
        {"31 Down refused", "\x1f", kRefused, 1},
        {"Ctrl-B refused", "\x02", kRefused, 1},
        {"Ctrl-F refused", "\x06", kRefused, 1},
        {"byte 0 refused", std::string(1, '\0'), kRefused, 1},
        {"Ctrl-A is the character 1", "\x01", chr(1), 1},
        {"Ctrl-D is the character 4", "\x04", chr(4), 1},
        {"Ctrl-Q is the character 17", "\x11", chr(17), 1},
        // Printable ASCII.
        {"letter", "a", chr('a'), 1},
        {"blank", " ", chr(' '), 1},
        {"tilde", "~", chr('~'), 1},
        // Arrows, CSI and SS3.
        {"CSI C Right", "\x1b[C", named(KeyName::Right), 3},
        {"CSI D Left", "\x1b[D", named(KeyName::Left), 3},
        {"CSI A Up refused", "\x1b[A", kRefused, 3},
        {"CSI B Down refused", "\x1b[B", kRefused, 3},
        {"SS3 C Right", "\x1bOC", named(KeyName::Right), 3},
        {"SS3 D Left", "\x1bOD", named(KeyName::Left), 3},
        {"SS3 A Up refused", "\x1bOA", kRefused, 3},
        {"CSI 1;1C is a plain Right", "\x1b[1;1C", named(KeyName::Right), 6},
        // Home and End in all their forms.
        {"CSI H Home refused", "\x1b[H", kRefused, 3},
        {"SS3 H Home refused", "\x1bOH", kRefused, 3},
        {"CSI 1~ Home refused", "\x1b[1~", kRefused, 4},
        {"CSI 7~ Home refused", "\x1b[7~", kRefused, 4},
        {"CSI F End", "\x1b[F", named(KeyName::End), 3},
        {"SS3 F End", "\x1bOF", named(KeyName::End), 3},
        {"CSI 4~ End", "\x1b[4~", named(KeyName::End), 4},
        {"CSI 8~ End", "\x1b[8~", named(KeyName::End), 4},
        // Editing keys and pages.
        {"CSI 2~ Ins", "\x1b[2~", named(KeyName::Insert), 4},
        {"CSI 3~ Del", "\x1b[3~", named(KeyName::Delete), 4},
        {"CSI 5~ Page Up refused", "\x1b[5~", kRefused, 4},
        {"CSI 6~ Page Down refused", "\x1b[6~", kRefused, 4},
        // Ctrl combinations.
        {"CSI 1;5F Ctrl-End", "\x1b[1;5F", named(KeyName::CtrlEnd), 6},
        {"CSI 4;5~ Ctrl-End", "\x1b[4;5~", named(KeyName::CtrlEnd), 6},
        {"CSI 8;5~ Ctrl-End", "\x1b[8;5~", named(KeyName::CtrlEnd), 6},
        {"rxvt CSI 8^ Ctrl-End", "\x1b[8^", named(KeyName::CtrlEnd), 4},
        {"rxvt CSI 4^ Ctrl-End", "\x1b[4^", named(KeyName::CtrlEnd), 4},
        {"rxvt CSI 3^ Ctrl-Del refused", "\x1b[3^", kRefused, 4},
        {"CSI 6;5~ Ctrl-Page Down is the character 1", "\x1b[6;5~", chr(1), 6},
        {"rxvt CSI 6^ Ctrl-Page Down", "\x1b[6^", chr(1), 4},
        {"CSI 1;5D Ctrl-Left refused", "\x1b[1;5D", kRefused, 6},
        {"CSI 1;5C Ctrl-Right refused", "\x1b[1;5C", kRefused, 6},
        {"CSI 1;5H Ctrl-Home refused", "\x1b[1;5H", kRefused, 6},
        {"CSI 1;5A Ctrl-Up refused", "\x1b[1;5A", kRefused, 6},
        {"CSI 5;5~ Ctrl-Page Up refused", "\x1b[5;5~", kRefused, 6},
        {"CSI 1;3D Alt-Left refused", "\x1b[1;3D", kRefused, 6},
        {"CSI 1;2F Shift-End refused", "\x1b[1;2F", kRefused, 6},
        {"CSI 3;5~ Ctrl-Del refused", "\x1b[3;5~", kRefused, 6},
        // Function keys.
        {"SS3 P F1 refused", "\x1bOP", kRefused, 3},
        {"SS3 S F4 refused", "\x1bOS", kRefused, 3},
        {"CSI 15~ F5 refused", "\x1b[15~", kRefused, 5},
        {"CSI 24~ F12 refused", "\x1b[24~", kRefused, 5},
        // A 0 among the digits: 20 is not 2 (Ins), 10;5 not 1;5.
        {"CSI 20~ F9 refused", "\x1b[20~", kRefused, 5},
        {"CSI 10;5~ refused", "\x1b[10;5~", kRefused, 7},
        {"CSI 40;5~ refused", "\x1b[40;5~", kRefused, 7},
        {"CSI 11~ F1 (rxvt) refused", "\x1b[11~", kRefused, 5},
        {"Linux console F1 CSI [A refused", "\x1b[[A", kRefused, 4},
        {"CSI 1;2P Shift-F1 refused", "\x1b[1;2P", kRefused, 6},
        // Sequences the editor does not know are one key, whatever their bytes.
        {"CSI Z Shift-Tab", "\x1b[Z", kRefused, 3},
        {"private parameters", "\x1b[?1;2c", kRefused, 7},
        {"intermediate byte", "\x1b[1 q", kRefused, 5},
        {"sub-parameters", "\x1b[1:5F", kRefused, 6},
        {"three parameters", "\x1b[1;5;7~", kRefused, 8},
        {"huge parameter", "\x1b[99999999999~", kRefused, 14},
        {"intermediate before a parameter", "\x1b[1 2q", kRefused, 6},
        // SS3 with a modifier, as some terminals send modified F1–F4 and arrows.
        {"SS3 2P Shift-F1 refused", "\x1bO2P", kRefused, 4},
        {"SS3 5F Ctrl-End", "\x1bO5F", named(KeyName::CtrlEnd), 4},
        {"SS3 5D Ctrl-Left refused", "\x1bO5D", kRefused, 4},
        {"SS3 1;5C refused", "\x1bO1;5C", kRefused, 6},
        // Control strings, to BEL or ST, whatever they hold.
        {"OSC to BEL", "\x1b]0;hello\a", kRefused, 10},
        {"OSC to ST", "\x1b]11;rgb:0000/0000/0000\x1b\\", kRefused, 25},
        {"OSC with UTF-8 and control bytes", "\x1b]2;\xc3\xa9\r\t\x7f\a", kRefused, 10},
        {"DCS to ST", "\x1bP1$r0m\x1b\\", kRefused, 9},
        {"SOS to ST", "\x1bXdata\x1b\\", kRefused, 8},
        {"PM to ST", "\x1b^note\x1b\\", kRefused, 8},
        {"APC to ST", "\x1b_Gi=1\x1b\\", kRefused, 8},
        {"empty OSC", "\x1b]\a", kRefused, 3},
        // The X10 mouse report: ESC [ M and three bytes of 32 or more.
        {"X10 mouse report", "\x1b[M !!", kRefused, 6},
        {"X10 mouse report far right", "\x1b[M#\xff\x80", kRefused, 6},
        {"SGR mouse report", "\x1b[<0;12;5M", kRefused, 10},
        // Alt combinations.
        {"Alt-a",
         "\x1b"
         "a",
         kRefused, 2},
        {"Alt-Backspace", "\x1b\x7f", kRefused, 2},
        {"Alt-Enter", "\x1b\r", kRefused, 2},
        {"Alt-O is ESC O without more", "\x1bO\x7f", kRefused, 2},
        {"Alt-Up as ESC ESC [ A", "\x1b\x1b[A", kRefused, 4},
        {"Alt-e with an accent", "\x1b\xc3\xa9", kRefused, 3},
        {"Alt-Esc, then the next ESC is its own key", "\x1b\x1b\x1b", kRefused, 2},
        // UTF-8 letters of code page 437.
        {"e acute", "\xc3\xa9", chr(130), 2},
        {"C cedilla", "\xc3\x87", chr(128), 2},
        {"sharp s", "\xc3\x9f", chr(225), 2},
        {"no-break space", "\xc2\xa0", chr(255), 2},
        {"light shade", "\xe2\x96\x91", chr(176), 3},
        {"smiley is the code 1", "\xe2\x98\xba", chr(1), 3},
        {"eighth note is the code 13", "\xe2\x99\xaa", chr(13), 3},
        {"house is the code 127", "\xe2\x8c\x82", chr(127), 3},
        // UTF-8 outside the code page, or malformed.
        {"euro sign, not in the code page", "\xe2\x82\xac", kRefused, 3},
        {"emoji, four bytes", "\xf0\x9f\x98\x80", kRefused, 4},
        {"C1 control U+0085", "\xc2\x85", kRefused, 2},
        {"stray continuation byte", "\x80", kRefused, 1},
        {"overlong lead C0", "\xc0\xa9", kRefused, 1},
        {"overlong three-byte form", "\xe0\x80\xaf", kRefused, 1},
        {"surrogate", "\xed\xa0\x80", kRefused, 1},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", kRefused, 1},
        {"lead F5", "\xf5", kRefused, 1},
        {"broken off by an ASCII letter",
         "\xc3"
         "a",
         kRefused, 1},
        {"broken off after two of three",
         "\xe2\x96"
         "a",
         kRefused, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedKey expected{c.key, c.length};
        EXPECT_EQ(decodeKey(c.bytes, false), expected);
        EXPECT_EQ(decodeKey(c.bytes, true), expected);
        EXPECT_EQ(decodeKey(c.bytes + "x", true), expected);
        EXPECT_EQ(decodeKey(c.bytes + "\x1b[C", true), expected);
    }
}

// A beginning that more bytes could still complete waits while they may come,
// and is decoded as it stands when they did not.
TEST(TerminalKeyDecoder, UnfinishedInputWaitsThenStandsAlone) {
    const std::vector<Case> cases = {
        {"lone ESC is the Esc key", "\x1b", named(KeyName::Escape), 1},
        {"ESC [ alone", "\x1b[", kRefused, 2},
        {"ESC [ with parameters", "\x1b[1;5", kRefused, 5},
        {"ESC O alone is Alt-O", "\x1bO", kRefused, 2},
        {"ESC ESC", "\x1b\x1b", kRefused, 2},
        {"Linux console ESC [ [", "\x1b[[", kRefused, 3},
        {"half of e acute", "\xc3", kRefused, 1},
        {"two of three bytes", "\xe2\x96", kRefused, 2},
        {"Alt with half a letter", "\x1b\xc3", kRefused, 2},
        {"CSI of parameters only", "\x1b[" + std::string(200, '1'), kRefused, 202},
        {"SS3 with a parameter", "\x1bO2", kRefused, 3},
        {"OSC without its end", "\x1b]0;title", kRefused, 9},
        {"OSC up to the ESC of ST", "\x1b]0;t\x1b", kRefused, 6},
        {"DCS without its end", "\x1bP", kRefused, 2},
        {"mouse report short of its last byte", "\x1b[M !", kRefused, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodeKey(c.bytes, true), std::nullopt);
        EXPECT_EQ(decodeKey(c.bytes, false), (DecodedKey{c.key, c.length}));
    }
    EXPECT_EQ(decodeKey("", true), std::nullopt);
    EXPECT_EQ(decodeKey("", false), std::nullopt);
}

// A view that ends inside a sequence of a longer buffer is the whole input:
// nothing behind its end is read.
TEST(TerminalKeyDecoder, ReadsNothingPastTheEndOfItsView) {
    const std::string buffer = "\x1b[0A";
    const std::string_view view = std::string_view(buffer).substr(0, 2);
    EXPECT_EQ(decodeKey(view, true), std::nullopt);
    EXPECT_EQ(decodeKey(view, false), (DecodedKey{kRefused, 2}));
    const std::string utf8 = "\xc3\xa9";
    EXPECT_EQ(decodeKey(std::string_view(utf8).substr(0, 1), true), std::nullopt);
}

// A sequence broken off by a byte of no class is one refused key, and the
// byte that broke it is read again as a key of its own.
// All the keys of `pieces`, appended one after the other, each piece's keys
// taken while more may follow and the rest once the input ends.
std::vector<Key> keysOf(const std::vector<std::string>& pieces) {
    TerminalKeyDecoder decoder;
    std::vector<Key> keys;
    for (const std::string& piece : pieces) {
        decoder.append(piece);
        while (const std::optional<Key> key = decoder.next(true)) keys.push_back(*key);
    }
    while (const std::optional<Key> key = decoder.next(false)) keys.push_back(*key);
    return keys;
}

// A control byte inside a CSI or SS3 sequence is a key of its own, given as
// soon as it comes, and the sequence goes on to its final byte: nothing of it
// is typed.
TEST(TerminalKeyDecoder, AControlByteInsideASequenceIsAKeyOfItsOwn) {
    const auto first = decodeKey("\x1b[1\r", true);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (DecodedKey{named(KeyName::Enter), 1, 3}));
    EXPECT_EQ(decodeKey("\x1b\x1b[\x01", true), (DecodedKey{chr(1), 1, 3}));  // behind an Alt ESC

    const Key enter = named(KeyName::Enter);
    const struct {
        const char* what;
        std::vector<std::string> pieces;
        std::vector<Key> keys;
    } cases[] = {
        {"Ctrl-A inside SGR", {"\x1b[1\x01m"}, {chr(1), kRefused}},
        {"CR inside Delete, in pieces", {"\x1b[3", "\r", "~"}, {enter, named(KeyName::Delete)}},
        {"two controls inside Left",
         {"x\x1b[\t\x0e", "D", "y"},
         {chr('x'), named(KeyName::Tab), named(KeyName::End), named(KeyName::Left), chr('y')}},
        {"Backspace inside SS3 Ctrl-End",
         {"\x1bO5\x08"
          "F"},
         {named(KeyName::Backspace), named(KeyName::CtrlEnd)}},
        {"Ctrl-C inside Alt and CSI",
         {"\x1b\x1b[\x03"
          "A"},
         {named(KeyName::Break), kRefused}},
        {"the sequence never ends", {"\x1b[12\r"}, {enter, kRefused}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(keysOf(c.pieces), c.keys);
    }
}

// Broken off by an ESC that does not begin ST, by a control byte in a mouse
// report, or by a byte of no class after SS3's parameters: the sequence is
// one refused key up to there, and what broke it is the next key.
TEST(TerminalKeyDecoder, BrokenSequencesAndStringsLeaveTheNextKey) {
    const std::vector<Case> cases = {
        {"OSC broken off by a CSI", "\x1b]0;ab\x1b[C", named(KeyName::Right), 3},
        {"mouse report broken off by CR", "\x1b[M \r", named(KeyName::Enter), 1},
        {"SS3 parameters broken off by Backspace", "\x1bO5\x7f", named(KeyName::Backspace), 1},
        {"CSI broken off by a byte of 128 or more", "\x1b[1\xc3\xa4", chr(0x84), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto first = decodeKey(c.bytes, true);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->key, kRefused);
        const std::string_view rest = std::string_view(c.bytes).substr(first->length);
        EXPECT_EQ(decodeKey(rest, false), (DecodedKey{c.key, c.length}));
        EXPECT_EQ(rest.size(), c.length);
    }
}

// A sequence of any length is one key: consumed to its final byte, and held
// while it is unfinished.
TEST(TerminalKeyDecoder, LongSequenceIsOneKeyToItsFinalByte) {
    const std::string parameters = "\x1b[" + std::string(200, '9');
    EXPECT_EQ(decodeKey(parameters, true), std::nullopt);
    EXPECT_EQ(decodeKey(parameters + "m", true), (DecodedKey{kRefused, 203}));
    std::string many = "\x1b[";
    for (int i = 0; i < 100; ++i) many += "1;";
    EXPECT_EQ(decodeKey(many + "5F" + "a", true), (DecodedKey{kRefused, many.size() + 2}));
    const std::string title = "\x1b]2;" + std::string(5000, 'x') + "\a";
    EXPECT_EQ(decodeKey(title.substr(0, 4000), true), std::nullopt);
    EXPECT_EQ(decodeKey(title + "7", true), (DecodedKey{kRefused, title.size()}));
}

// A pasted or typed-ahead stream: every key in turn, with nothing left over.
TEST(TerminalKeyDecoder, SplitsAStreamIntoKeys) {
    const std::string input = "4\x1b[D\x1b[2~\xc3\xa9\x1b[1;3D\x7f\r";
    const std::vector<Key> expected = {
        chr('4'), named(KeyName::Left),      named(KeyName::Insert), chr(130),
        kRefused, named(KeyName::Backspace), named(KeyName::Enter)};
    std::vector<Key> keys;
    std::string_view rest = input;
    while (const auto decoded = decodeKey(rest, false)) {
        keys.push_back(decoded->key);
        rest.remove_prefix(decoded->length);
    }
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(keys, expected);
}

// Bytes that arrive in pieces (one read each) are held until their key is
// whole; when no more come, what is held stands as it is.
TEST(TerminalKeyDecoder, HoldsBytesAcrossReadsUntilTheKeyIsWhole) {
    TerminalKeyDecoder decoder;
    EXPECT_EQ(decoder.next(true), std::nullopt);
    decoder.append("a\x1b[");
    EXPECT_EQ(decoder.next(true), chr('a'));
    EXPECT_EQ(decoder.next(true), std::nullopt);
    decoder.append("1;5");
    EXPECT_EQ(decoder.next(true), std::nullopt);
    decoder.append("F\x1b");
    EXPECT_EQ(decoder.next(true), named(KeyName::CtrlEnd));
    EXPECT_EQ(decoder.next(true), std::nullopt);
    EXPECT_TRUE(decoder.holdsBytes());
    EXPECT_EQ(decoder.next(false), named(KeyName::Escape));
    EXPECT_FALSE(decoder.holdsBytes());
    EXPECT_EQ(decoder.next(false), std::nullopt);
}

}  // namespace
}  // namespace lifeexp
