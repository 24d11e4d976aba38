// The line editor: every key of the editor, its limits, and what the screen
// shows afterwards. Scripts use the key names of support/FakeDisplay.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/LineEntry.h"
#include "stop/RunStop.h"
#include "support/FakeDisplay.h"
#include "support/ScriptedKeys.h"

namespace lifeexp {
namespace {

using testing::FakeDisplay;
using testing::ScriptedKeys;

// Plays scripted keys through enterLine on a fake display, then checks the line returned and what
// the display recorded. Entry ties display, screen and keys together and writes the text that
// stands before the entry; checkEdit runs one table case on such an Entry. Tests that need cursor
// shapes, cursor positions, scrolling or a thrown BreakStop build an Entry themselves and inspect
// it after read. Rows count from 1 and columns from 0, except in the tab cases, whose labels count
// columns from 1.
std::string repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// A screen with `before` written on it, then one entry played from `script`.
struct Entry {
    // The text written here decides where the entry starts: "Q? " leaves the cursor on row 1,
    // column 3.
    Entry(int width, std::string_view before, std::string_view script)
        : display(width), screen(display), keys(script) {
        screen.clear();
        screen.writeText(before);
    }
    std::string read() { return enterLine(screen, keys); }

    // Members are initialised in the order declared, so display must stay ahead of screen, which
    // is built on it.
    FakeDisplay display;
    Screen screen;
    ScriptedKeys keys;
};

struct EditCase {
    const char* what;
    int width;
    std::string before;
    std::string script;
    std::string line;
    std::vector<std::string> rows;  // empty: not checked
    int tones;
};

// Each character is its own index modulo 10, so a lost or shifted one shows. Behind "Q? " on a
// 40-column screen, 37 of them fill row 1 and the last three go to row 2.
const std::string kDigits40 = repeat("0123456789", 4);

// The entry reads the case's line, shows its rows (when given), sounds its
// refusal tones and no bell, and takes every key of the script.
void checkEdit(const EditCase& c) {
    Entry e(c.width, c.before, c.script);
    EXPECT_EQ(e.read(), c.line) << c.what;
    if (!c.rows.empty()) {
        EXPECT_EQ(e.display.rows(), c.rows) << c.what;
    }
    EXPECT_EQ(e.display.tones, c.tones) << c.what;
    EXPECT_EQ(e.display.bells, 0) << c.what;
    EXPECT_TRUE(e.keys.usedUp()) << c.what;
}

// After "abcd<Left><Left>" the cursor is on c. Backspace there removes b, Del removes c, and
// typing XYZ overwrites c and d and then lengthens the line to abXYZ. In the two-row cases, three
// Lefts reach the first cell of row 2, so Backspace takes the 6 at the end of row 1 and the 7
// moves up into its place.
TEST(LineEntry, EditingKeys) {
    const EditCase cases[] = {
        {"typing", 80, "Q? ", "abc<Enter>", "abc", {"Q? abc"}, 0},
        {"backspace shifts the rest left",
         80,
         "Q? ",
         "abcd<Left><Left><BS><Enter>",
         "acd",
         {"Q? acd"},
         0},
        {"del removes at the cursor",
         80,
         "Q? ",
         "abcd<Left><Left><Del><Enter>",
         "abd",
         {"Q? abd"},
         0},
        {"keys that have nothing to do are silent",
         80,
         "Q? ",
         "<BS><Left>ab<Del><Right><Enter>",
         "ab",
         {"Q? ab"},
         0},
        {"insert", 80, "Q? ", "abcd<Left><Left><Ins>XY<Enter>", "abXYcd", {"Q? abXYcd"}, 0},
        {"overwrite, then lengthen",
         80,
         "Q? ",
         "abcd<Left><Left>XYZ<Enter>",
         "abXYZ",
         {"Q? abXYZ"},
         0},
        {"ins toggles back",
         80,
         "Q? ",
         "abcd<Left><Left><Ins><Ins>X<Enter>",
         "abXd",
         {"Q? abXd"},
         0},
        {"left ends insert",
         80,
         "Q? ",
         "abcd<Left><Left><Ins><Left>X<Enter>",
         "aXcd",
         {"Q? aXcd"},
         0},
        {"right ends insert",
         80,
         "Q? ",
         "abcd<Left><Left><Ins><Right>X<Enter>",
         "abcX",
         {"Q? abcX"},
         0},
        {"ctrl-end erases to the end",
         80,
         "Q? ",
         "abcdef<Left><Left><Left><CtrlEnd><Enter>",
         "abc",
         {"Q? abc"},
         0},
        {"esc begins afresh", 80, "Q? ", "hello<Esc>hi<Enter>", "hi", {"Q? hi"}, 0},
        {"esc leaves an empty line", 80, "Q? ", "hello<Esc><Enter>", "", {"Q?"}, 0},
        {"end then type", 80, "Q? ", "abc<Left><Left><End>d<Enter>", "abcd", {"Q? abcd"}, 0},
        {"refused keys sound", 80, "Q? ", "<Refused>a<Refused><Enter>", "a", {"Q? a"}, 2},
        {"entered control codes are glyphs",
         80,
         "",
         "<Char:13><Char:7>z<Enter>",
         "\r\az",
         {"\r\az"},
         0},
        // Left and Backspace across the boundary between two rows.
        {"overwrite on the row above",
         40,
         "Q? ",
         kDigits40 + "<Left><Left><Left><Left>X<Enter>",
         "012345678901234567890123456789012345X789",
         {"Q? 012345678901234567890123456789012345X", "789"},
         0},
        {"backspace across the rows",
         40,
         "Q? ",
         kDigits40 + "<Left><Left><Left><BS><Enter>",
         "012345678901234567890123456789012345789",
         {"Q? 0123456789012345678901234567890123457", "89"},
         0},
    };
    for (const EditCase& c : cases) checkEdit(c);
}

// The character after the tab lands on a multiple of eight: from column 4, four blanks put x on
// column 8; from column 8 itself, eight blanks put it on 16. A refused tab enters no blanks at
// all. Its limit is stricter than that of typing: 247 + 8 makes 255, which typed characters may
// reach but a tab may not.
TEST(LineEntry, TabEntersBlanksUpToAMultipleOfEightCountedFromOne) {
    const EditCase cases[] = {
        {"column 4", 80, "Q? ", "<Tab>x<Enter>", "    x", {"Q?     x"}, 0},
        {"column 28", 80, repeat("p", 27), "<Tab>x<Enter>", "    x", {}, 0},
        {"column 8", 80, repeat("p", 7), "<Tab>x<Enter>", "        x", {}, 0},
        {"inserted mid-line", 80, "", "ab<Left><Ins><Tab><Enter>", "a      b", {"a      b"}, 0},
        // The limit: refused when the length plus the blanks reaches 255.
        {"246 + 1 blank", 80, "", repeat("a", 246) + "<Tab><Enter>", repeat("a", 246) + " ", {}, 0},
        {"247 + 8 blanks", 80, "", repeat("a", 247) + "<Tab><Enter>", repeat("a", 247), {}, 1},
        {"248 + 7 blanks", 80, "", repeat("a", 248) + "<Tab><Enter>", repeat("a", 248), {}, 1},
    };
    for (const EditCase& c : cases) checkEdit(c);
}

// Overwriting leaves the length at 255, so it is accepted without a tone. With 80 columns and
// nothing written before, characters 0 to 239 fill three rows and the last 15 stand on row 4.
TEST(LineEntry, TheLineHoldsAtMost255Characters) {
    const std::string full = repeat("a", 255);
    const EditCase cases[] = {
        {"a 256th at the end", 80, "", full + "b<Enter>", full, {}, 1},
        {"a 256th inserted", 80, "", full + "<Left><Ins>Z<Enter>", full, {}, 1},
        {"overwriting stays possible",
         80,
         "",
         full + "<Left>Z<Enter>",
         repeat("a", 254) + "Z",
         {},
         0},
    };
    for (const EditCase& c : cases) {
        Entry e(c.width, c.before, c.script);
        EXPECT_EQ(e.read(), c.line) << c.what;
        EXPECT_EQ(e.display.tones, c.tones) << c.what;
        // Nothing refused reached the screen: row 4 holds the line's last 15.
        EXPECT_EQ(e.display.rows().at(3), c.line.substr(240)) << c.what;
    }
}

TEST(LineEntry, KeysThatEndInsertModeEvenWhenTheyMoveNothing) {
    // Script "ab<Ins>" then the key: the shape at the wait after the key.
    const std::pair<const char*, CursorShape> cases[] = {
        {"<Left>", CursorShape::Underline},
        {"<Right>", CursorShape::Underline},
        {"<End>", CursorShape::Underline},
        {"<CtrlEnd>", CursorShape::Underline},
        {"<Esc>", CursorShape::Underline},
        {"<Ins>", CursorShape::Underline},
        {"x", CursorShape::Block},
        {"<BS>", CursorShape::Block},
        {"<Tab>", CursorShape::Block},
        {"<Refused>", CursorShape::Block},
        {"<Left><Ins><Del>", CursorShape::Block},
    };
    for (const auto& [key, shape] : cases) {
        Entry e(80, "Q? ", std::string("ab<Ins>") + key + "<Enter>");
        e.read();
        ASSERT_GE(e.display.awaits.size(), 4u);
        // There is one wait before each key, so index 3 is the wait after a, b and Ins. The last
        // wait is the one that receives Enter.
        EXPECT_EQ(e.display.awaits[3].shape, CursorShape::Block) << key;
        EXPECT_EQ(e.display.awaits.back().shape, shape) << key;
    }
    // Left at the start of an empty line cannot move, but it ends insert mode all the same.
    Entry atStart(80, "Q? ", "<Ins><Left><Enter>");
    atStart.read();
    EXPECT_EQ(atStart.display.awaits.back().shape, CursorShape::Underline);
}

TEST(LineEntry, EveryKeyWaitShowsTheCursorAtItsCell) {
    Entry e(40, "Q? ", kDigits40.substr(0, 37) + "<Left><Right>z<BS><Enter>");
    e.read();
    using Await = FakeDisplay::Await;
    const auto U = CursorShape::Underline;
    // 37 characters, Left, Right, z, Backspace and Enter make 42 keys with one wait each, so
    // awaits[i] is the state after i keys. The prompt's 3 cells and 37 characters fill row 1
    // exactly, which puts the cursor at the start of row 2.
    ASSERT_EQ(e.display.awaits.size(), 42u);
    EXPECT_EQ(e.display.awaits[0], (Await{1, 3, U}));
    EXPECT_EQ(e.display.awaits[37], (Await{2, 0, U}));   // after 37 characters
    EXPECT_EQ(e.display.awaits[38], (Await{1, 39, U}));  // Left to the row above
    EXPECT_EQ(e.display.awaits[39], (Await{2, 0, U}));   // Right back
    EXPECT_EQ(e.display.awaits[40], (Await{2, 1, U}));   // after z
    EXPECT_EQ(e.display.awaits[41], (Await{2, 0, U}));   // after Backspace
    EXPECT_EQ(e.display.events, (std::vector<std::string>{"clear", "begin 1,3", "end"}));
}

// 3 + 80 characters need two rows, so the prompt moves from row 24 up to row 23. Esc and the new
// text must follow it there: "hi" starts at column 3 and ends with the cursor at column 5.
TEST(LineEntry, ScrollingMovesTheStartUp) {
    // The prompt on row 24; the entry runs past the bottom and scrolls once.
    Entry e(80, std::string(23, '\n') + "Q? ", repeat("a", 80) + "<Esc>hi<Enter>");
    EXPECT_EQ(e.read(), "hi");
    std::vector<std::string> rows(22, "");
    rows.push_back("Q? hi");
    EXPECT_EQ(e.display.rows(), rows);
    EXPECT_EQ(e.display.scrolls, 1);
    EXPECT_EQ(e.screen.row(), 23);
    EXPECT_EQ(e.screen.column(), 5);
}

TEST(LineEntry, InsertingPastTheBottomRowScrolls) {
    // The prompt and 76 characters take 79 cells and still fit on the bottom row. The inserted Z
    // fills the 80th, so the place behind the line is on a new row, and the full row scrolls up to
    // 23.
    Entry e(80, std::string(23, '\n') + "Q? ", repeat("a", 76) + "<Left><Left><Ins>Z<Enter>");
    EXPECT_EQ(e.read(), repeat("a", 74) + "Zaa");
    EXPECT_EQ(e.display.scrolls, 1);
    EXPECT_EQ(e.display.row(23), "Q? " + repeat("a", 74) + "Zaa");
    EXPECT_EQ(e.screen.row(), 24);  // behind the last character
    EXPECT_EQ(e.screen.column(), 0);
}

TEST(LineEntry, EnterAndBreakLeaveTheCursorBehindTheLine) {
    {
        Entry e(80, "Q? ", "abc<Left><Left><Enter>");
        EXPECT_EQ(e.read(), "abc");
        EXPECT_EQ(e.screen.column(), 6);
    }
    {
        // 43 cells on a 40-column screen end at row 2, column 3. Five Lefts had taken the cursor
        // back to row 1, so Break has to move it behind the line before it throws.
        Entry e(40, "Q? ", kDigits40 + "<Left><Left><Left><Left><Left><Break>");
        EXPECT_THROW(e.read(), BreakStop);
        EXPECT_EQ(e.screen.row(), 2);
        EXPECT_EQ(e.screen.column(), 3);
        // The display's entry is closed even when the read ends by an exception.
        EXPECT_EQ(e.display.events.back(), "end");
        EXPECT_EQ(e.display.rows(),
                  (std::vector<std::string>{"Q? " + kDigits40.substr(0, 37), "789"}));
    }
}

TEST(LineEntry, EndOfInputEntersALineThatHoldsCharacters) {
    // A script that runs out without Enter counts as end of input, as does an explicit <EOI>; the
    // x behind that one is not entered.
    const std::pair<const char*, const char*> entered[] = {
        {"abc", "abc"}, {"abc<Left><Left>", "abc"}, {"ab<EOI>x", "ab"}};
    for (const auto& [script, line] : entered) {
        Entry e(80, "Q? ", script);
        EXPECT_EQ(e.read(), line) << script;
        EXPECT_EQ(e.screen.column(), 3 + static_cast<int>(std::string(line).size())) << script;
    }
    // What counts is the line at the moment the input ends: characters typed and then erased leave
    // nothing to enter, so the read stops as it does for Break.
    for (const char* script : {"", "ab<BS><BS>", "ab<Esc>"}) {
        Entry e(80, "Q? ", script);
        EXPECT_THROW(e.read(), BreakStop) << script;
    }
}

}  // namespace
}  // namespace lifeexp
