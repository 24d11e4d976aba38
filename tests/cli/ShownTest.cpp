// Text from outside shown on a terminal: what a terminal would obey, or show
// as it likes, becomes "?"; whole UTF-8 characters stay.
#include <gtest/gtest.h>

#include <string>

#include "cli/Shown.h"
#include "support/ShowableText.h"

namespace lifeexp {
namespace {

TEST(Shown, ControlsAndBrokenUtf8AreQuestionMarks) {
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"answers.txt", "answers.txt"},
        {"r\xc3\xa9sum\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
         "r\xc3\xa9sum\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"a\x1b[2Jb\x07\x7f", "a?[2Jb??"},
        {std::string("a\0b", 3), "a?b"},
        // C1 codes, in UTF-8 (U+009B is CSI to xterm) and as bare bytes.
        {"\xc2\x9b"
         "2J",
         "?2J"},
        {"\xc2\x85\xc2\x9f\xc2\xa0", "??\xc2\xa0"},
        {"\x9b"
         "2J",
         "?2J"},
        // Each byte of what is not a whole character; the next one is read afresh.
        {"\xc3", "?"},
        {"\xe2\x82"
         "A",
         "??A"},
        {"\xc3\xc3\xa9", "?\xc3\xa9"},
        {"\xc0\x80", "??"},            // an overlong NUL
        {"\xed\xa0\x80", "???"},       // a surrogate
        {"\xf4\x90\x80\x80", "????"},  // past U+10FFFF
        {"\xff\xfe", "??"},
        // Invisible characters that hide or reorder text: a right-to-left
        // override, a zero-width space, the byte order mark, a line separator.
        {"a\xe2\x80\xaetxt.json", "a?txt.json"},
        {"\xe2\x80\x8b\xef\xbb\xbf\xe2\x80\xa8", "???"},
    };
    for (const auto& c : cases) EXPECT_EQ(shownBytes(c.bytes), c.shown) << c.bytes;
}

// A long text is quoted by its beginning: at most the bytes asked for, never
// half a character, and "..." to say that there was more.
TEST(Shown, ALongTextIsQuotedByItsBeginning) {
    const struct {
        std::string bytes;
        std::size_t most;
        std::string quoted;
    } cases[] = {
        {"abcdef", 6, "\"abcdef\""},
        {"abcdefg", 6, "\"abcdef\"..."},
        {"", 0, "\"\""},
        {"a", 0, "\"\"..."},
        // A two-byte character across the cut is left out whole.
        {"abcde\xc3\xa9", 6, "\"abcde\"..."},
        {"abcd\xc3\xa9z", 6, "\"abcd\xc3\xa9\"..."},
        {"ab\xf0\x9f\x98\x80xyz", 5, "\"ab\"..."},
        // What is shown is shown safely, after the cut.
        {"\x1b[2J" + std::string(100, 'x'), 6, "\"?[2Jxx\"..."},
    };
    for (const auto& c : cases) EXPECT_EQ(quotedBeginning(c.bytes, c.most), c.quoted) << c.bytes;
    // However long the text, the quote is bounded.
    EXPECT_EQ(quotedBeginning(std::string(100'000'000, 'y'), 60).size(), 60 + 2 + 3);
}

// Every string of one or two bytes: what is shown can go to a terminal, and
// text that could is shown as it is.
TEST(Shown, EveryShortStringIsShownSafely) {
    std::string bytes;
    for (int first = 0; first < 256; ++first) {
        for (int second = -1; second < 256; ++second) {
            bytes.assign(1, static_cast<char>(first));
            if (second >= 0) bytes += static_cast<char>(second);
            const std::string shown = shownBytes(bytes);
            ASSERT_TRUE(testing::isShowableText(shown)) << first << " " << second;
            if (testing::isShowableText(bytes)) {
                ASSERT_EQ(shown, bytes) << first << " " << second;
            }
        }
    }
}

// Every three-byte string whose first byte leads a three-byte sequence
// (every character from U+0800 to U+FFFF, and each way of breaking one): the
// same two rules.
TEST(Shown, EveryThreeByteSequenceIsShownSafely) {
    std::string bytes(3, '\0');
    for (int first = 0xE0; first < 0xF0; ++first) {
        for (int second = 0; second < 256; ++second) {
            for (int third = 0; third < 256; ++third) {
                bytes[0] = static_cast<char>(first);
                bytes[1] = static_cast<char>(second);
                bytes[2] = static_cast<char>(third);
                const std::string shown = shownBytes(bytes);
                ASSERT_TRUE(testing::isShowableText(shown))
                    << first << " " << second << " " << third;
                if (testing::isShowableText(bytes)) {
                    ASSERT_EQ(shown, bytes) << first << " " << second << " " << third;
                }
            }
        }
    }
}

}  // namespace
}  // namespace lifeexp
