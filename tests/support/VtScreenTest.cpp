// The VT screen model that judges the terminal display: xterm's last column,
// the cursor controls it knows, and a refusal of everything else.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/VtScreen.h"

namespace lifeexp::testing {
namespace {

struct Cursor {
    int row;
    int column;
    bool wrapPending;
    friend bool operator==(const Cursor&, const Cursor&) = default;
};

Cursor cursorOf(const VtScreen& vt) {
    return {vt.cursorRow(), vt.cursorColumn(), vt.wrapPending()};
}

std::string rowText(const VtScreen& vt, int row) {
    std::string text;
    for (int column = 0; column < vt.columns(); ++column) {
        text += static_cast<char>(vt.cell(row, column));
    }
    return text;
}

TEST(VtScreen, AGlyphInTheLastColumnLeavesTheCursorThereWithAWrapPending) {
    VtScreen vt(5, 3);
    vt.feed("abcde");
    EXPECT_EQ(cursorOf(vt), (Cursor{0, 4, true}));
    vt.feed("f");  // wraps first
    EXPECT_EQ(rowText(vt, 0), "abcde");
    EXPECT_EQ(rowText(vt, 1), "f    ");
    EXPECT_EQ(cursorOf(vt), (Cursor{1, 1, false}));
}

TEST(VtScreen, ControlsFromThePendingWrapCountFromTheLastColumn) {
    const struct {
        const char* what;
        const char* bytes;
        Cursor after;
    } cases[] = {
        {"ESC[D to the column before the last", "\x1b[D", {0, 3, false}},
        {"ESC[2D", "\x1b[2D", {0, 2, false}},
        {"ESC[C stays in the last column", "\x1b[C", {0, 4, false}},
        {"ESC[B keeps the column", "\x1b[B", {1, 4, false}},
        {"LF keeps the column", "\n", {1, 4, false}},
        {"CR to column 0 of the same row", "\r", {0, 0, false}},
        {"CR LF to the next row", "\r\n", {1, 0, false}},
        {"ESC[H home", "\x1b[H", {0, 0, false}},
    };
    for (const auto& c : cases) {
        VtScreen vt(5, 3);
        vt.feed("abcde");
        vt.feed(c.bytes);
        EXPECT_EQ(cursorOf(vt), c.after) << c.what;
    }
}

TEST(VtScreen, MovesStopAtTheEdgesAndACountOfZeroIsOne) {
    VtScreen vt(5, 3);
    vt.feed("\x1b[9A\x1b[9D");
    EXPECT_EQ(cursorOf(vt), (Cursor{0, 0, false}));
    vt.feed("\x1b[9B\x1b[9C");
    EXPECT_EQ(cursorOf(vt), (Cursor{2, 4, false}));
    vt.feed("\x1b[0D\x1b[0A");
    EXPECT_EQ(cursorOf(vt), (Cursor{1, 3, false}));
    vt.feed("\x1b[2;3H");
    EXPECT_EQ(cursorOf(vt), (Cursor{1, 2, false}));
}

TEST(VtScreen, ALineFeedOnTheBottomRowScrolls) {
    VtScreen vt(3, 2);
    vt.feed("ab\r\ncd\r\ne");
    EXPECT_EQ(vt.scrolled(), 1);
    EXPECT_EQ(rowText(vt, 0), "cd ");
    EXPECT_EQ(rowText(vt, 1), "e  ");
    // A wrap on the bottom row scrolls too.
    vt.feed("fgh");
    EXPECT_EQ(vt.scrolled(), 2);
    EXPECT_EQ(rowText(vt, 0), "efg");
    EXPECT_EQ(rowText(vt, 1), "h  ");
}

TEST(VtScreen, GlyphsInUtf8ClearingTheCursorAndTheBell) {
    VtScreen vt(4, 2);
    vt.feed("\xe2\x99\xaa\xc3\xa9\a");  // ♪ é
    EXPECT_EQ(vt.cell(0, 0), U'♪');
    EXPECT_EQ(vt.cell(0, 1), U'é');
    EXPECT_EQ(vt.bells(), 1);
    vt.feed("\x1b[?25l\x1b[1 q");
    EXPECT_FALSE(vt.cursorVisible());
    EXPECT_EQ(vt.cursorStyle(), 1);
    vt.feed("\x1b[H\x1b[2J\x1b[?25h");
    EXPECT_EQ(vt.cell(0, 0), U' ');
    EXPECT_TRUE(vt.cursorVisible());
    EXPECT_EQ(cursorOf(vt), (Cursor{0, 0, false}));
}

// BS as xterm has it: one column left, none at column 0, and from the pending
// wrap to the column before the last, as ESC [ D.
TEST(VtScreen, BackspaceMovesOneColumnLeft) {
    VtScreen vt(5, 2);
    vt.feed("ab\b");
    EXPECT_EQ(cursorOf(vt), (Cursor{0, 1, false}));
    vt.feed("\r\b");
    EXPECT_EQ(cursorOf(vt), (Cursor{0, 0, false}));
    vt.feed("abcde\b");
    EXPECT_EQ(cursorOf(vt), (Cursor{0, 3, false}));
    EXPECT_EQ(rowText(vt, 0), "abcde");
}

// ICH and DCH at the cursor, which stays; what moves past the last column is
// lost, blanks come in there; a count beyond the row's end stops there.
TEST(VtScreen, InsertAndDeleteCharactersShiftTheRestOfTheRow) {
    const struct {
        const char* bytes;
        const char* row;
        Cursor after;
    } cases[] = {
        {"abcde\r\x1b[C\x1b[@", "a bcd", {0, 1, false}},
        {"abcde\r\x1b[C\x1b[2@", "a  bc", {0, 1, false}},
        {"abcde\r\x1b[C\x1b[P", "acde ", {0, 1, false}},
        {"abcde\r\x1b[C\x1b[3P", "ae   ", {0, 1, false}},
        {"abcde\r\x1b[C\x1b[9P", "a    ", {0, 1, false}},
        {"abcde\r\x1b[4C\x1b[9@", "abcd ", {0, 4, false}},
        {"abcde\x1b[P", "abcd ", {0, 4, false}},  // from the pending wrap: at the last column
    };
    for (const auto& c : cases) {
        VtScreen vt(5, 2);
        vt.feed(c.bytes);
        EXPECT_EQ(rowText(vt, 0), c.row) << c.bytes;
        EXPECT_EQ(cursorOf(vt), c.after) << c.bytes;
    }
}

// EL blanks the rest of the row, ED also every row below; the cursor stays.
TEST(VtScreen, EraseToTheEndOfTheRowOrTheScreen) {
    VtScreen vt(4, 3);
    vt.feed("abcd\r\nefgh\r\nijkl\x1b[2A\r\x1b[2C\x1b[K");
    EXPECT_EQ(rowText(vt, 0), "ab  ");
    EXPECT_EQ(rowText(vt, 1), "efgh");
    EXPECT_EQ(cursorOf(vt), (Cursor{0, 2, false}));
    vt.feed("\x1b[B\x1b[D\x1b[J");
    EXPECT_EQ(rowText(vt, 0), "ab  ");
    EXPECT_EQ(rowText(vt, 1), "e   ");
    EXPECT_EQ(rowText(vt, 2), "    ");
    EXPECT_EQ(cursorOf(vt), (Cursor{1, 1, false}));
}

TEST(VtScreen, WhatItDoesNotKnowIsRefused) {
    for (const char* bytes : {"\t",
                              "\x1b"
                              "7",
                              "\x1b[1K", "\x1b[1J", "\x1b[1;2r", "\x1b[?7l", "\x1b[4h", "\xff",
                              "\xc3"
                              "A"}) {
        VtScreen vt(4, 2);
        EXPECT_THROW(vt.feed(bytes), std::logic_error) << bytes;
    }
}

}  // namespace
}  // namespace lifeexp::testing
