// Breaking text into lines: a line that fits exactly, the word that does not,
// a word longer than a line, blanks, and the prefixes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/WrapText.h"

namespace lifeexp {
namespace {

std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    wrapWords(lines, text, width, "", "  ");
    return lines;
}

TEST(WrapText, BreaksAtBlanksWithinTheWidth) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(wrapped("abc def", 7), (Lines{"abc def"}));         // exactly the width
    EXPECT_EQ(wrapped("abc defg", 7), (Lines{"abc", "  defg"}));  // one over
    EXPECT_EQ(wrapped("abc  def   ", 7), (Lines{"abc def"}));     // runs of blanks
    EXPECT_EQ(wrapped("abcdefghij", 4), (Lines{"abcd", "  ef", "  gh", "  ij"}));  // cut
    EXPECT_EQ(wrapped("a bcdefghij", 4), (Lines{"a", "  bc", "  de", "  fg", "  hi", "  j"}));
    EXPECT_EQ(wrapped("", 4), (Lines{""}));
    std::vector<std::string> lines{"before"};
    wrapWords(lines, "one two three", 10, "1) ", "   ");
    EXPECT_EQ(lines, (Lines{"before", "1) one two", "   three"}));
}

}  // namespace
}  // namespace lifeexp
