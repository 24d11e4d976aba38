// The stream display driven directly: what it writes for cells and line
// advances, when it flushes, and how it writes the rows of a line entry that
// moved back over them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ByteSink.h"
#include "platform/StreamDisplay.h"
#include "support/RecordingSink.h"

namespace lifeexp {
namespace {

using testing::RecordingSink;

void writeRun(Display& display, int row, int column, std::string_view text) {
    for (char c : text) display.writeCell(row, column++, static_cast<std::uint8_t>(c));
}

TEST(StreamDisplay, CellsAsGlyphsAndOneNewLinePerAdvance) {
    RecordingSink sink;
    StreamDisplay display(sink);
    EXPECT_EQ(display.width(), 80);
    display.clear();
    writeRun(display, 1, 0, "Hi");
    display.writeCell(1, 2, 13);   // an entered CR is a cell: ♪
    display.writeCell(1, 3, 0);    // shown as a blank
    display.writeCell(1, 4, 130);  // é
    display.bell();
    display.refusalTone();
    display.advanceLine(1);
    display.advanceLine(2);
    writeRun(display, 3, 0, "x");
    display.finish();
    EXPECT_EQ(sink.text(), "Hi♪ é\n\nx");
}

TEST(StreamDisplay, FlushesOnceBeforeEachKeyWaitAndAtTheEnd) {
    RecordingSink sink;
    StreamDisplay display(sink);
    writeRun(display, 1, 0, "Age? ");
    EXPECT_TRUE(sink.writes.empty());
    display.beginEntry(1, 5);
    display.awaitKey(CursorShape::Underline);
    ASSERT_EQ(sink.writes, std::vector<std::string>{"Age? "});
    display.keyArrived();
    writeRun(display, 1, 5, "42");
    display.awaitKey(CursorShape::Block);  // the entry's rows wait for its end
    display.awaitKey(CursorShape::Block);  // nothing new: no empty write
    EXPECT_EQ(sink.writes.size(), 1u);
    display.endEntry();
    display.advanceLine(1);
    display.finish();
    display.finish();
    EXPECT_EQ(sink.writes, (std::vector<std::string>{"Age? ", "42\n"}));
}

TEST(StreamDisplay, HeldOutputWaitsForTheKeySourceOrTheEnd) {
    RecordingSink sink;
    StreamDisplay display(sink);
    display.holdAtKeyWaits();
    writeRun(display, 1, 0, "Age? ");
    display.beginEntry(1, 5);
    display.awaitKey(CursorShape::Underline);
    EXPECT_TRUE(sink.writes.empty());
    display.showHeld();  // the key source is about to wait
    display.showHeld();  // nothing new: no empty write
    ASSERT_EQ(sink.writes, std::vector<std::string>{"Age? "});
    writeRun(display, 1, 5, "42");
    display.endEntry();
    display.advanceLine(1);
    display.awaitKey(CursorShape::Underline);
    EXPECT_EQ(sink.writes.size(), 1u);
    display.finish();
    EXPECT_EQ(sink.writes, (std::vector<std::string>{"Age? ", "42\n"}));
}

TEST(StreamDisplay, EntryRowsAreWrittenAsTheyStandAtTheEnd) {
    RecordingSink sink;
    StreamDisplay display(sink);
    writeRun(display, 3, 0, "Q? ");
    display.beginEntry(3, 3);
    writeRun(display, 3, 3, "abc");
    display.moveCursor(3, 4);
    writeRun(display, 3, 4, "X ");  // Backspace twice, then X: "aX" and a blank
    display.moveCursor(3, 5);
    display.endEntry();
    display.advanceLine(3);
    display.finish();
    EXPECT_EQ(sink.text(), "Q? aX \n");
}

TEST(StreamDisplay, EntryAcrossRowsFollowsTheCursorBackAndTheScroll) {
    RecordingSink sink;
    StreamDisplay display(sink);
    // The entry starts at column 78 of the bottom row: "ab" fill the row, the
    // area scrolls, "cd" go on at the start of row 24, which was row 25.
    display.beginEntry(24, 78);
    writeRun(display, 24, 78, "ab");
    display.advanceLine(24);
    writeRun(display, 24, 0, "cd");
    // Left three times to the b, now on row 23, overwritten with X: the row
    // model advances into row 24 again, which is already the entry's.
    display.moveCursor(23, 79);
    display.awaitKey(CursorShape::Underline);
    display.writeCell(23, 79, 'X');
    display.advanceLine(23);
    display.writeCell(24, 0, 'Y');
    display.moveCursor(24, 2);
    display.endEntry();
    display.advanceLine(24);
    display.finish();
    EXPECT_EQ(sink.text(), "aX\nYd\n");
}

// The rows are written down to the one the line ends on: a row below it that
// the entry reached holds only blanks and is left to the output after the
// entry, as on a screen; the row the cursor stands on at the end is written
// even when it is empty (a line that fills its row).
TEST(StreamDisplay, EntryRowsEndOnTheRowTheLineEndsOn) {
    struct Case {
        const char* what;
        bool fillsRow;  // the new line fills row 1, so that it ends on row 2
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"erased back to row 1", false, "7" + std::string(77, ' ') + "\n"},
        {"ends at the start of row 2", true, "7" + std::string(77, 'y') + "\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSink sink;
        StreamDisplay display(sink);
        // 78 characters from column 2 fill the row; Esc blanks them all (the
        // row model advances again at the last column) and the new line is
        // typed afresh.
        display.beginEntry(1, 2);
        writeRun(display, 1, 2, std::string(78, 'x'));
        display.advanceLine(1);
        display.moveCursor(1, 2);
        writeRun(display, 1, 2, std::string(78, ' '));
        display.advanceLine(1);
        display.moveCursor(1, 2);
        writeRun(display, 1, 2, "7");
        if (c.fillsRow) {
            writeRun(display, 1, 3, std::string(77, 'y'));
            display.advanceLine(1);
        }
        display.endEntry();
        display.advanceLine(c.fillsRow ? 2 : 1);
        display.finish();
        EXPECT_EQ(sink.text(), c.expected);
    }
}

TEST(StreamDisplay, FinishInsideAnEntryWritesItsRows) {
    RecordingSink sink;
    StreamDisplay display(sink);
    display.beginEntry(1, 0);
    writeRun(display, 1, 0, "yes");
    display.finish();
    EXPECT_EQ(sink.text(), "yes");
}

}  // namespace
}  // namespace lifeexp
