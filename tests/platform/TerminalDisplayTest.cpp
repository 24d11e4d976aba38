// The terminal display driven through the Display contract: the bytes it sends
// for the cursor's moves and line advances, which it may act on lazily.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/ByteSink.h"
#include "platform/TerminalDisplay.h"
#include "support/RecordingSink.h"

namespace lifeexp {
namespace {

constexpr std::string_view kStart = "\x1b[H\x1b[2J\x1b[?25l";  // clear, cursor hidden

class TerminalDisplayBytes : public ::testing::Test {
protected:
    TerminalDisplayBytes() { display.clear(); }

    // Text written from the cursor at (row, column), as the row model writes
    // it: the advance after the last column included.
    void write(int row, int column, std::string_view text) {
        for (char c : text) {
            display.writeCell(row, column, static_cast<std::uint8_t>(c));
            if (++column == display.width()) {
                display.advanceLine(row);
                row = row == kTextRows ? kTextRows : row + 1;
                column = 0;
            }
        }
    }

    // What was sent after the start-up.
    std::string sent() {
        display.finish();
        return sink.text().substr(kStart.size());
    }

    testing::RecordingSink sink;
    TerminalDisplay display{sink, 80};
};

TEST_F(TerminalDisplayBytes, AnAdvanceGoesOutAsCrLfWhenOutputFollowsWhereItLeads) {
    write(1, 0, "ab");
    display.advanceLine(1);
    display.advanceLine(2);
    write(3, 0, "c");
    EXPECT_EQ(sent(), "ab\r\n\r\nc");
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
    EXPECT_EQ(sent(),
              std::string(80, 'y') + "\r\nyyy\x1b[A\x1b[37C\x1b[3 q\x1b[?25h" + "\x1b[?25l\n\r\n?");
}

TEST_F(TerminalDisplayBytes, AScrollIsSentAtOnce) {
    // An entry on the bottom row that fills it scrolls the text area; Left
    // then takes the cursor back onto the row that moved up.
    for (int row = 1; row < kTextRows; ++row) display.advanceLine(row);
    display.beginEntry(kTextRows, 0);
    write(kTextRows, 0, std::string(80, 'z'));
    display.moveCursor(kTextRows - 1, 79);
    display.awaitKey(CursorShape::Underline);
    std::string expected;
    for (int row = 1; row < kTextRows; ++row) expected += "\r\n";
    expected += std::string(80, 'z') + "\r\n\x1b[A\x1b[79C\x1b[3 q\x1b[?25h";
    EXPECT_EQ(sent(), expected);
}

}  // namespace
}  // namespace lifeexp
