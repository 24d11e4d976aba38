// Asking: the prompt, the entry, the item taken from the line, and the
// refusals with their messages on rows of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/AnswerItems.h"
#include "console/Blanks.h"
#include "console/Console.h"
#include "console/ParseNumber.h"
#include "stop/RunStop.h"
#include "support/FakeDisplay.h"
#include "support/ScriptedKeys.h"

namespace lifeexp {
namespace {

using testing::FakeDisplay;
using testing::ScriptedKeys;

// Drives a Console against a fake screen and scripted keys. The console works on the two other
// members, so it is declared after them: members are built in declaration order and destroyed in
// reverse. The constructor clears the screen, so a test starts at row 1, column 0. Rows count from
// 1 and columns from 0.
struct Session {
    explicit Session(std::string_view script, int width = 80)
        : display(width), keys(script), console(display, keys) {
        console.clearScreen();
    }
    FakeDisplay display;
    ScriptedKeys keys;
    Console console;
};

// "forty" is no number and gets only the redo message. 1E40 is a number beyond the largest Real,
// about 1.7E+38, so "Overflow" comes first and the redo message follows. Both lead back to the
// same prompt, and only 42 ends the call.
TEST(Console, RefusalsAndOverflowAskTheSamePromptAgain) {
    Session s("forty<Enter>1E40<Enter>42<Enter>");
    EXPECT_EQ(s.console.askNumber("What is your age in years"), real(42));
    EXPECT_EQ(s.display.rows(), (std::vector<std::string>{
                                    "What is your age in years? forty",
                                    "?Redo from start",
                                    "What is your age in years? 1E40",
                                    "Overflow",
                                    "?Redo from start",
                                    "What is your age in years? 42",
                                }));
    // The six rows above are filled, and Enter has moved the cursor to the start of the next.
    EXPECT_EQ(s.console.row(), 7);
    EXPECT_EQ(s.console.column(), 0);
}

// A bare comma ends a text item, so the first answer holds two items and is refused as a whole.
// Inside quotes the comma belongs to the text, and the quotes themselves are not returned.
TEST(Console, TextAnswerRefusedForASecondItemThenAcceptedQuoted) {
    Session s("yes, no<Enter>\"yes, no\"<Enter>");
    s.console.printText("Intro");
    s.console.printNewLine();
    EXPECT_EQ(s.console.askText("Sex"), "yes, no");
    // The caller's line is not repeated with the prompt.
    EXPECT_EQ(s.display.rows(), (std::vector<std::string>{
                                    "Intro",
                                    "Sex? yes, no",
                                    "?Redo from start",
                                    "Sex? \"yes, no\"",
                                }));
}

// After 70 characters the row has ten cells left: the 20-character prompt puts "abcdefghij" there,
// and the other ten open the next row, followed by the mark and the answer.
TEST(Console, ThePromptStartsAtTheCursorAndWraps) {
    Session s("ok<Enter>");
    s.console.printText(std::string(70, 'x'));
    EXPECT_EQ(s.console.askText("abcdefghijklmnopqrst"), "ok");
    EXPECT_EQ(s.display.rows(),
              (std::vector<std::string>{std::string(70, 'x') + "abcdefghij", "klmnopqrst? ok"}));
}

TEST(Console, ALongPromptWrapsWithItsMarkAfterIt) {
    // Lengths where "? " splits over a row's end, and around the longest
    // prompt that goes with its mark as one text.
    for (const std::size_t length : {79u, 125u, 126u, 127u, 159u, 200u}) {
        SCOPED_TRACE(length);
        Session s("ok<Enter>");
        std::string prompt(length, 'p');
        // A last letter unlike the others shows a prompt whose end is lost, doubled or out of
        // place.
        prompt.back() = 'q';
        EXPECT_EQ(s.console.askText(prompt), "ok");
        const std::string shown = prompt + "? ok";
        std::vector<std::string> rows;
        // The expected rows are plain cuts of 80, the default width. With length 79 the "?" takes
        // the last cell of row 1 and row 2 starts with the blank, giving " ok".
        for (std::size_t at = 0; at < shown.size(); at += 80) rows.push_back(shown.substr(at, 80));
        if (rows.back().back() == ' ') rows.back().pop_back();
        EXPECT_EQ(s.display.rows(), rows);
        EXPECT_EQ(s.display.cursor(),
                  (FakeDisplay::Position{static_cast<int>(rows.size()) + 1, 0}));
    }
}

// An empty prompt still shows its mark. A break leaves askText as an exception, with no answer and
// no redo message, and what was typed stays on the screen.
TEST(Console, EmptyPromptAndBreak) {
    {
        Session s("7<Enter>");
        EXPECT_EQ(s.console.askNumber(""), real(7));
        EXPECT_EQ(s.display.rows(), (std::vector<std::string>{"? 7"}));
    }
    {
        Session s("ab<Break>");
        EXPECT_THROW(s.console.askText("Q"), BreakStop);
        EXPECT_EQ(s.display.rows(), (std::vector<std::string>{"Q? ab"}));
    }
}

struct NumberCase {
    std::string line;
    Verdict verdict;
    double value;  // when accepted
};

// A line of blanks counts as 0, and blanks between digits are skipped, so "1 2 3" is 123. Anything
// else left behind the number refuses the line, even a lone comma as in "3,". An exponent without
// digits counts as zero: "1E" before the end mark gives 1.
TEST(Console, ANumberAnswerIsExactlyOneNumber) {
    const NumberCase cases[] = {
        {"", Verdict::Accepted, 0},
        {"   ", Verdict::Accepted, 0},
        {"  42  ", Verdict::Accepted, 42},
        {"1 2 3", Verdict::Accepted, 123},
        {"5%", Verdict::Accepted, 5},
        {"abc", Verdict::Refused, 0},
        {"12abc", Verdict::Refused, 0},
        {"35 years", Verdict::Refused, 0},
        {"1,2", Verdict::Refused, 0},
        {"3,", Verdict::Refused, 0},
        {"1.2.3", Verdict::Refused, 0},
        {"--5", Verdict::Refused, 0},
        {"-&H10", Verdict::Refused, 0},
        // Overflow is reported whatever follows the number.
        {"1E40", Verdict::Overflow, 0},
        {"1E40 years", Verdict::Overflow, 0},
        {"2E38,5", Verdict::Overflow, 0},
        {"&H10000", Verdict::Overflow, 0},
        // A byte 0 ends the line for reading.
        {std::string("4\0x", 3), Verdict::Accepted, 4},
        {std::string("4 \0x", 4), Verdict::Accepted, 4},
        {std::string("\0"
                     "5",
                     2),
         Verdict::Accepted, 0},
        {std::string("1E\0"
                     "5",
                     4),
         Verdict::Accepted, 1},
        {std::string("4x\0", 3), Verdict::Refused, 0},
    };
    for (const NumberCase& c : cases) {
        const NumberAnswer answer = takeNumberAnswer(c.line);
        EXPECT_EQ(answer.verdict, c.verdict) << '"' << c.line << '"';
        // The 0 in the refused and overflowing cases is only a filler, so the value is compared
        // after acceptance alone.
        if (c.verdict == Verdict::Accepted) {
            EXPECT_EQ(answer.value.value(), c.value) << c.line;
        }
    }
}

// Whatever its first character, a line gets the verdict of the reading
// itself: the number read from the line's start, then nothing but blanks up
// to the line's end or its end mark.
TEST(Console, ANumberAnswerHasTheReadingsVerdictWhateverItsFirstCharacter) {
    for (int first = 0; first < 256; ++first) {
        for (const std::string_view tail : {"", "5", " 5", "x", "\t5 "}) {
            const std::string line = static_cast<char>(first) + std::string(tail);
            const ParsedNumber number = parseNumber(line, 0);
            // Walks over the blanks behind the number to what decides the verdict. In "7x" it
            // stops at the x, which refuses the line. In a line starting with byte 0 it stays at
            // 0, and the end mark there accepts the line with the value 0.
            std::size_t rest = number.end;
            while (rest < line.size() && isBlank(static_cast<unsigned char>(line[rest]))) ++rest;
            // Overflow is tested first because it overrules whatever follows the number.
            const Verdict expected = number.overflow                             ? Verdict::Overflow
                                     : rest == line.size() || line[rest] == '\0' ? Verdict::Accepted
                                                                                 : Verdict::Refused;
            const NumberAnswer answer = takeNumberAnswer(line);
            EXPECT_EQ(answer.verdict, expected)
                << "first byte " << first << ", then \"" << tail << '"';
            if (expected == Verdict::Accepted) {
                EXPECT_EQ(answer.value, number.value) << "first byte " << first;
            }
        }
    }
}

// An empty text is an accepted answer, so a refusal needs a state of its own, the empty optional.
struct TextCase {
    std::string line;
    std::optional<std::string> text;  // nothing: refused
};

// Blanks around an item go, those inside it stay. A quote counts only as the first character after
// the blanks, so ye"s keeps its own. An item whose closing quote is missing runs to the line's end
// and keeps its trailing blanks. After a closing quote only blanks may follow.
TEST(Console, ATextAnswerIsExactlyOneTextItem) {
    const TextCase cases[] = {
        {"", ""},
        {"   ", ""},
        {"  yes  ", "yes"},
        {"YES", "YES"},
        {"y e s", "y e s"},
        {"\t yes \t", "yes"},
        {"yes, no", std::nullopt},
        {"yes,", std::nullopt},
        {" ,", std::nullopt},
        {"\"yes, no\"", "yes, no"},
        {"\"yes\"   ", "yes"},
        {"\"yes\" no", std::nullopt},
        {"\"yes\",", std::nullopt},
        {"\"yes  ", "yes  "},
        {"ye\"s", "ye\"s"},
        {"\"\"", ""},
        {"  \"a\"", "a"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(takeTextAnswer(c.line), c.text) << '"' << c.line << '"';
    }
}

// The text item alone: its text and where reading goes on. Each line lies in
// a heap block of exactly its size, so that a read before the line's start or
// past its end is an error under AddressSanitizer.
TEST(Console, ATextItemEndsAtItsCommaWithoutItsTrailingBlanks) {
    struct ItemCase {
        std::string line;
        std::string text;
        std::size_t end;
    };
    // Without quotes the end is the index of the comma, or the line's length if there is none. A
    // quoted item ends right behind its closing quote: in the sixth case that is 5, the blank,
    // while the comma is at 6.
    const ItemCase cases[] = {
        {"", "", 0},           {" ,x", "", 1},          {"  ,", "", 2},  {"a ,b", "a", 2},
        {" a b \t", "a b", 6}, {" \"a,\" ,b", "a,", 5}, {"\"a", "a", 2},
    };
    for (const ItemCase& c : cases) {
        // The block has no terminating zero, and for the empty line it has no bytes at all, so
        // even a look at the first character would be out of bounds.
        const auto block = std::make_unique<char[]>(c.line.size());
        std::copy(c.line.begin(), c.line.end(), block.get());
        const TextItem item = takeTextItem(std::string_view(block.get(), c.line.size()));
        EXPECT_EQ(item.text, c.text) << '"' << c.line << '"';
        EXPECT_EQ(item.end, c.end) << '"' << c.line << '"';
    }
}

}  // namespace
}  // namespace lifeexp
