// The terminal display driven through the Display contract: the bytes it sends
// for the cursor's moves and line advances, which it may act on lazily; and
// what those bytes show on a VT screen that follows xterm (the last column's
// pending wrap included), against the row model's cells and cursor.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/ByteSink.h"
#include "platform/TerminalDisplay.h"
#include "support/FakeDisplay.h"
#include "support/RecordingSink.h"
#include "support/TerminalOnVt.h"
#include "support/VtScreen.h"

namespace lifeexp {
namespace {

constexpr std::string_view kStart = "\x1b[H\x1b[2J\x1b[?25l";  // clear, cursor hidden

// Text written from the cursor at (row, column) as the row model writes it:
// the advance after the last column included.
void write(Display& display, int row, int column, std::string_view text) {
    for (char c : text) {
        display.writeCell(row, column, static_cast<std::uint8_t>(c));
        if (++column == display.width()) {
            display.advanceLine(row);
            row = row == kTextRows ? kTextRows : row + 1;
            column = 0;
        }
    }
}

class TerminalDisplayBytes : public ::testing::Test {
protected:
    TerminalDisplayBytes() { display.clear(); }

    void write(int row, int column, std::string_view text) {
        lifeexp::write(display, row, column, text);
    }

    // What was sent after the start-up.
    std::string sent() {
        display.finish();
        return sink.text().substr(kStart.size());
    }

    testing::RecordingSink sink;
    TerminalDisplay display{sink, 80};
};

TEST_F(TerminalDisplayBytes, AdvancesGoOutAsCrAndLineFeedsWhenOutputFollowsWhereTheyLead) {
    write(1, 0, "ab");
    display.advanceLine(1);
    display.advanceLine(2);
    write(3, 0, "c");
    EXPECT_EQ(sent(), "ab\r\n\nc");
}

TEST_F(TerminalDisplayBytes, AnAdvanceFollowedByAMoveElsewhereSendsNothing) {
    // A redraw that ends in the last column, then the cursor back on row 1.
    write(1, 0, std::string(80, 'x'));
    display.moveCursor(1, 5);
    display.awaitKey(CursorShape::Underline);
    EXPECT_EQ(sent(), std::string(80, 'x') + "\r\x1b[5C\x1b[3 q\x1b[?25h");
}

TEST_F(TerminalDisplayBytes, AnAdvanceStartsFromTheRowItNames) {
    // Enter with the cursor on the upper row of a two-row entry: the entry
    // ends behind its last character on row 2, and the next row is row 3.
    write(1, 0, std::string(83, 'y'));
    display.moveCursor(1, 40);
    display.awaitKey(CursorShape::Underline);
    display.keyArrived();
    display.moveCursor(2, 3);
    display.advanceLine(2);
    write(3, 0, "?");
    // Down from row 1 to the start of row 3 as output goes, the cursor shown.
    EXPECT_EQ(sent(), std::string(80, 'y') + "\r\nyyy\x1b[A\x1b[37C\x1b[3 q\x1b[?25h" + "\r\n\n?");
}

TEST_F(TerminalDisplayBytes, AScrollIsSentAtOnce) {
    // An entry on the bottom row that fills it scrolls the text area; Left
    // then takes the cursor back onto the row that moved up.
    for (int row = 1; row < kTextRows; ++row) display.advanceLine(row);
    display.beginEntry(kTextRows, 0);
    write(kTextRows, 0, std::string(80, 'z'));
    display.moveCursor(kTextRows - 1, 79);
    display.awaitKey(CursorShape::Underline);
    // Down to the bottom row by one move, its row written, and the scroll.
    EXPECT_EQ(sent(), "\x1b[23B" + std::string(80, 'z') + "\r\n\x1b[A\x1b[79C\x1b[3 q\x1b[?25h");
}

// The display on a VT of the given size; `burst()` is what one key wait sent.
struct OnVt {
    explicit OnVt(int width = 80, int vtColumns = 80, int vtRows = kTextRows)
        : terminal(width, vtColumns, vtRows) {
        terminal.clear();
    }
    // Waits for a key with the cursor where the calls left it: the bytes sent
    // since the last wait, and the VT checked against the row model.
    std::string wait(CursorShape shape = CursorShape::Underline) {
        terminal.awaitKey(shape);
        EXPECT_EQ(terminal.difference(), "");
        std::string burst = terminal.sent().substr(seen);
        seen = terminal.sent().size();
        terminal.keyArrived();
        return burst;
    }

    testing::TerminalOnVt terminal;
    std::size_t seen = 0;
};

TEST(TerminalDisplayOnVt, ACellThatAlreadyShowsItsGlyphIsNotSentAgain) {
    OnVt vt;
    write(vt.terminal, 1, 0, "hello");
    vt.wait();
    vt.terminal.moveCursor(1, 0);
    write(vt.terminal, 1, 0, "help!");
    // From column 5 to column 3, two BS; drawn away from where the cursor
    // ends, so hidden meanwhile.
    EXPECT_EQ(vt.wait(), "\x1b[?25l\b\bp!\x1b[?25h");
    vt.terminal.moveCursor(1, 0);
    write(vt.terminal, 1, 0, "help!");
    EXPECT_EQ(vt.wait(), "");  // nothing changed, and the cursor is back where it was
}

TEST(TerminalDisplayOnVt, TheCheapestMoveToTheCursor) {
    // The cursor stands behind "abcdefghij" on row 3, shown; each case
    // moves it and waits for a key.
    const struct {
        const char* what;
        int row;
        int column;
        std::string_view bytes;
    } cases[] = {
        {"one left: BS", 3, 9, "\b"},
        {"three left: BS three times", 3, 7, "\b\b\b"},
        {"to column 0", 3, 0, "\r"},
        {"two right over blanks: the blanks again", 3, 12, "  "},
        {"far right: a move", 3, 40, "\x1b[30C"},
        {"far left: CR and two glyphs", 3, 2, "\rab"},
        {"left to column 5: a move, shorter than CR and five glyphs", 3, 5, "\x1b[5D"},
        {"one row up", 2, 10, "\x1b[A"},
        {"down by line feeds", 6, 10, "\n\n\n"},
        {"down by a move", 20, 10, "\x1b[17B"},
        {"up and to column 0", 1, 0, "\x1b[2A\r"},
    };
    for (const auto& c : cases) {
        OnVt vt;
        vt.terminal.advanceLine(1);
        vt.terminal.advanceLine(2);
        write(vt.terminal, 3, 0, "abcdefghij");
        vt.wait();
        vt.terminal.moveCursor(c.row, c.column);
        EXPECT_EQ(vt.wait(), c.bytes) << c.what;
    }
}

TEST(TerminalDisplayOnVt, TheCursorIsHiddenWhileABurstDrawsAwayFromIt) {
    OnVt vt;
    write(vt.terminal, 1, 0, "Q? ");
    EXPECT_EQ(vt.wait(), std::string(kStart) + "Q? \x1b[3 q\x1b[?25h");
    // Echo at the cursor: drawn with the cursor shown.
    write(vt.terminal, 1, 3, "12");
    EXPECT_EQ(vt.wait(), "12");
    // Drawing elsewhere: hidden first, shown again at the wait.
    vt.terminal.moveCursor(1, 3);
    write(vt.terminal, 1, 3, "x");
    EXPECT_EQ(vt.wait(CursorShape::Block), "\x1b[?25l\b\bx\x1b[1 q\x1b[?25h");
}

// Edits as the line editor makes them, with the cursor where the entry's
// index stands after the key: the tail that moved is moved by the terminal
// (ICH, DCH), the rest erased (EL, or ED when nothing below is left), each
// from the cell where the edit begins. Row 1 holds "Q? abcdef" at the start
// of each case, and "g" on row 2 where a case asks for it, which it erases
// or keeps.
TEST(TerminalDisplayOnVt, EditsUseTheTerminalsInsertDeleteAndErase) {
    enum class Below { Nothing, Erased, Kept };
    const struct {
        const char* what;
        Below below;
        std::string_view rowFrom3;  // row 1 from column 3 after the edit
        int cursor;                 // its column on row 1
        std::string_view bytes;
    } cases[] = {
        // Drawn where the cursor does not end: hidden meanwhile.
        {"insert before a tail", Below::Nothing, "abXcdef", 6, "\x1b[?25l\x1b[4D\x1b[@X\x1b[?25h"},
        {"insert two", Below::Nothing, "abXYcdef", 7, "\x1b[?25l\x1b[4D\x1b[2@XY\x1b[?25h"},
        // At the cell where the cursor ends: shown throughout.
        {"delete at the cursor", Below::Nothing, "abdef", 5, "\x1b[4D\x1b[P"},
        {"delete two", Below::Nothing, "abef", 5, "\x1b[4D\x1b[2P"},
        {"erase to the end", Below::Nothing, "ab", 5, "\x1b[4D\x1b[K"},
        {"erase to the end, the row below kept", Below::Kept, "", 3, "\rQ? \x1b[K"},
        {"erase the line and the row below", Below::Erased, "", 3, "\rQ? \x1b[J"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OnVt vt;
        write(vt.terminal, 1, 0, "Q? abcdef");
        if (c.below != Below::Nothing) {
            vt.terminal.advanceLine(1);
            write(vt.terminal, 2, 0, "g");
            vt.terminal.moveCursor(1, 9);
        }
        vt.wait();
        vt.terminal.moveCursor(1, 3);
        std::string row(c.rowFrom3);
        row.resize(6 + (c.rowFrom3.size() > 6 ? c.rowFrom3.size() - 6 : 0), ' ');
        write(vt.terminal, 1, 3, row);
        if (c.below == Below::Erased) {
            vt.terminal.advanceLine(1);
            write(vt.terminal, 2, 0, " ");
        }
        vt.terminal.moveCursor(1, c.cursor);
        EXPECT_EQ(vt.wait(), c.bytes);
    }
}

// ICH only where the cells it pushes past the row's end are blanks: on a
// terminal wider than the row they would show there. A row whose tail
// reaches the last column is written again instead.
TEST(TerminalDisplayOnVt, NoInsertWhereTheTailReachesTheRowsEnd) {
    const std::string row = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
    OnVt vt(40, 60);
    write(vt.terminal, 1, 0, row);  // the advance after the last column follows
    vt.wait();
    // X goes in at column 30: the tail moves right, its last glyph to row 2.
    vt.terminal.moveCursor(1, 30);
    write(vt.terminal, 1, 30, "X" + row.substr(30, 9));
    write(vt.terminal, 2, 0, row.substr(39));
    vt.terminal.moveCursor(1, 31);
    const std::string burst = vt.wait();
    EXPECT_EQ(burst.find("\x1b[@"), std::string::npos) << burst;
    EXPECT_NE(burst.find("X" + row.substr(30, 9)), std::string::npos) << burst;
}

// A glyph in the last column leaves xterm's cursor on it with a wrap pending:
// a relative move from there counts from the last column, a line feed keeps
// it. Each case ends in a key wait that the VT checks.
TEST(TerminalDisplayOnVt, TheLastColumn) {
    const struct {
        const char* what;
        int width;
        int vtColumns;
        void (*keys)(Display&);
    } cases[] = {
        {"a full row, then the cursor back onto its last cell", 80, 80,
         [](Display& d) {
             write(d, 1, 0, std::string(80, 'x'));
             d.moveCursor(1, 79);
         }},
        {"a full row, then the cursor two cells back", 80, 80,
         [](Display& d) {
             write(d, 1, 0, std::string(80, 'x'));
             d.moveCursor(1, 78);
         }},
        {"a full row, then on in the next one", 80, 80,
         [](Display& d) { write(d, 1, 0, std::string(83, 'x')); }},
        {"an insert whose tail ends in the last column", 80, 80,
         [](Display& d) {
             write(d, 1, 0, std::string(79, '1'));
             d.moveCursor(1, 78);
             write(d, 1, 78, "X1");  // the model advances after the last column
             d.moveCursor(1, 79);
         }},
        {"Enter from the upper row of a two-row entry", 80, 80,
         [](Display& d) {
             write(d, 1, 0, std::string(85, 'y'));
             d.moveCursor(1, 30);
             d.awaitKey(CursorShape::Underline);
             d.keyArrived();
             d.moveCursor(2, 5);
             d.advanceLine(2);
             write(d, 3, 0, "?");
         }},
        {"a full bottom row scrolls", 80, 80,
         [](Display& d) {
             for (int row = 1; row < kTextRows; ++row) d.advanceLine(row);
             write(d, kTextRows, 0, std::string(80, 'z'));
             d.moveCursor(kTextRows - 1, 78);
         }},
        {"40 columns on a wider terminal", 40, 60,
         [](Display& d) {
             write(d, 1, 0, std::string(40, 'w'));
             d.moveCursor(1, 38);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OnVt vt(c.width, c.vtColumns);
        c.keys(vt.terminal);
        vt.wait();
    }
}

// After a scroll every row shows what the row below showed: a cell is sent
// again only where that differs from the model's.
TEST(TerminalDisplayOnVt, AScrollMovesWhatTheTerminalShows) {
    OnVt vt;
    for (int row = 1; row < kTextRows - 1; ++row) vt.terminal.advanceLine(row);
    write(vt.terminal, kTextRows - 1, 0, "abc");
    vt.terminal.advanceLine(kTextRows - 1);
    write(vt.terminal, kTextRows, 0, "xyz");
    vt.terminal.advanceLine(kTextRows);
    vt.wait();
    // Row 23 shows "xyz" now; "abc" written there again is sent whole.
    vt.terminal.moveCursor(kTextRows - 1, 0);
    write(vt.terminal, kTextRows - 1, 0, "abc");
    EXPECT_EQ(vt.wait(), "\x1b[?25l\x1b[Aabc\x1b[?25h");
}

// A terminal taller than the text area scrolls later than the model: its rows
// then stand lower on the terminal, and the cursor follows them there.
TEST(TerminalDisplayOnVt, ATallerTerminalScrollsLater) {
    OnVt vt(80, 80, 30);
    for (int row = 1; row <= kTextRows + 10; ++row) {
        write(vt.terminal, std::min(row, kTextRows), 0, "row " + std::to_string(row));
        vt.terminal.advanceLine(std::min(row, kTextRows));
    }
    vt.terminal.moveCursor(kTextRows - 2, 3);
    vt.wait();
    EXPECT_EQ(vt.terminal.vt().scrolled(), 5);
}

// A terminal resized below 40 columns during a run: from the resize on, a
// VT of that width, fed what was sent since, shows each model row cut at its
// edge, and the cursor where the model has it if it falls within the cut;
// wide again, it shows the rows whole.
class TerminalDisplayResized : public ::testing::Test {
protected:
    // What a VT of `columns` shows of everything sent from `from` on.
    testing::VtScreen shown(int columns, std::size_t from) {
        testing::VtScreen vt(columns, kTextRows + 1);
        vt.feed(std::string_view(sink.text()).substr(from));
        return vt;
    }
    // Where the VT differs from the model's rows cut to its width; and its
    // cursor from the model's (hidden when that falls beyond the cut).
    void expectCut(const testing::VtScreen& vt) {
        for (int row = 1; row <= kTextRows; ++row) {
            for (int column = 0; column < vt.columns(); ++column) {
                const char32_t want = static_cast<unsigned char>(model.row(row)[column]);
                ASSERT_EQ(vt.cell(row - 1, column), want)
                    << "row " << row << ", column " << column << "\n"
                    << vt.describe();
            }
        }
        const testing::FakeDisplay::Position cursor = model.cursor();
        if (cursor.column < vt.columns()) {
            EXPECT_TRUE(vt.cursorVisible());
            EXPECT_EQ(vt.cursorRow(), cursor.row - 1);
            EXPECT_EQ(vt.cursorColumn(), cursor.column);
        } else {
            EXPECT_FALSE(vt.cursorVisible());
        }
    }
    // Text written as the model writes it, to the display and the model.
    void type(int row, int column, std::string_view text) {
        model.moveCursor(row, column);
        display.moveCursor(row, column);
        write(model, row, column, text);
        write(display, row, column, text);
        model.awaitKey(CursorShape::Underline);
        display.awaitKey(CursorShape::Underline);
        model.keyArrived();
        display.keyArrived();
    }
    void awaitKey() {
        model.awaitKey(CursorShape::Underline);
        display.awaitKey(CursorShape::Underline);
    }

    testing::FakeDisplay model{80};
    testing::RecordingSink sink;
    TerminalDisplay display{sink, 80};
};

TEST_F(TerminalDisplayResized, BelowFortyColumnsEachRowIsShownCutAtTheEdge) {
    model.clear();
    display.clear();
    type(1, 0, "This program determines your life expectancy.");
    type(3, 0, "What is your age in years? ");
    type(3, 27, std::string(50, '4'));
    awaitKey();
    std::size_t from = sink.text().size();
    display.resize(30);
    expectCut(shown(30, from));  // the cursor, at column 77, beyond the cut
    display.keyArrived();
    model.keyArrived();
    // Keys typed meanwhile, within the cut and beyond it, and a scroll.
    type(3, 10, "Q");
    model.moveCursor(3, 11);
    display.moveCursor(3, 11);
    awaitKey();
    expectCut(shown(30, from));
    display.keyArrived();
    model.keyArrived();
    for (int row = 4; row <= kTextRows; ++row) type(row, 0, "row " + std::to_string(row));
    model.advanceLine(kTextRows);
    display.advanceLine(kTextRows);
    type(kTextRows, 0, "last");
    awaitKey();
    expectCut(shown(30, from));
    display.keyArrived();
    model.keyArrived();
    // As wide as the rows again: whole.
    from = sink.text().size();
    awaitKey();
    display.resize(80);
    expectCut(shown(80, from));
    // And 40 columns or more: as before, rows not cut.
    from = sink.text().size();
    display.resize(50);
    EXPECT_EQ(shown(80, from).cell(1, 60), U'4');
}

TEST_F(TerminalDisplayResized, ParkedBelowTheCutRows) {
    // Before a stop or a signal's end: the cursor on a fresh row below all
    // the rows shown, as on a screen that fits.
    model.clear();
    display.clear();
    type(1, 0, "one");
    type(2, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    awaitKey();
    const std::size_t from = sink.text().size();
    display.resize(20);
    display.park();
    const testing::VtScreen vt = shown(20, from);
    EXPECT_EQ(vt.cursorRow(), 2);
    EXPECT_EQ(vt.cursorColumn(), 0);
    EXPECT_EQ(vt.cell(1, 19), U'T');  // cut after 20 columns: nothing wrapped
    EXPECT_EQ(vt.cell(2, 0), U' ');
}

}  // namespace
}  // namespace lifeexp
