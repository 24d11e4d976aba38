// The stream display driven directly: what it writes for cells and line
// advances, when it flushes, and how it writes the rows of a line entry that
// moved back over them; and driven by the row model over random output and
// entries, against the glyphs of the cells one at a time.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/Screen.h"
#include "platform/ByteSink.h"
#include "platform/Cp437.h"
#include "platform/StreamDisplay.h"
#include "support/FakeDisplay.h"
#include "support/RandomOutput.h"
#include "support/RecordingSink.h"

namespace lifeexp {
namespace {

using testing::FakeDisplay;
using testing::randomOutputStep;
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

// Hands every call of the row model to two stream displays, one that gets the
// runs as they come and one that gets each run cell by cell, and to a
// FakeDisplay that keeps the screen (and checks the cursor's account). From
// these it works out what the stream must show: outside an entry the glyph
// of every cell as it comes, through the code point and its UTF-8 form, and
// "\n" for every advance; for an entry, when it ends, its rows as the screen
// shows them then, each up to the furthest cell written on it.
class StreamCheck final : public Display {
public:
    explicit StreamCheck(int width)
        : runs(runsSink, width), cells(cellsSink, width), screen(width), width_(width) {}

    int width() const override { return width_; }
    void clear() override {
        runs.clear();
        cells.clear();
        screen.clear();
    }
    void writeCell(int row, int column, std::uint8_t code) override {
        runs.writeCell(row, column, code);
        cells.writeCell(row, column, code);
        note(row, column, code);
    }
    void writeCells(int row, int column, std::span<const std::uint8_t> codes) override {
        runs.writeCells(row, column, codes);
        for (const std::uint8_t code : codes) {
            cells.writeCell(row, column, code);
            note(row, column++, code);
        }
    }
    void advanceLine(int row) override {
        runs.advanceLine(row);
        cells.advanceLine(row);
        screen.advanceLine(row);
        if (!inEntry_) {
            expected += '\n';
        } else if (row == kTextRows) {
            --entryTop_;  // the entry's rows move up with the text area
        }
    }
    void moveCursor(int row, int column) override {
        runs.moveCursor(row, column);
        cells.moveCursor(row, column);
        screen.moveCursor(row, column);
    }
    void bell() override {}
    void refusalTone() override {}
    void beginEntry(int row, int column) override {
        runs.beginEntry(row, column);
        cells.beginEntry(row, column);
        inEntry_ = true;
        entryTop_ = row;
        entryColumn_ = column;
        furthest_.assign(1, column);
    }
    void endEntry() override {
        runs.endEntry();
        cells.endEntry();
        inEntry_ = false;
        const int lastRow = screen.cursor().row;
        for (int row = entryTop_; row <= lastRow; ++row) {
            if (row > entryTop_) expected += '\n';
            const auto index = static_cast<std::size_t>(row - entryTop_);
            const int from = row == entryTop_ ? entryColumn_ : 0;
            const int to = index < furthest_.size() ? furthest_[index] : 0;
            for (int column = from; column < to; ++column) {
                appendUtf8(expected,
                           cp437Glyph(static_cast<std::uint8_t>(screen.row(row)[column])));
            }
        }
    }
    void awaitKey(CursorShape shape) override {
        runs.awaitKey(shape);
        cells.awaitKey(shape);
    }
    void keyArrived() override {}
    void finish() override {
        runs.finish();
        cells.finish();
    }

    RecordingSink runsSink;
    RecordingSink cellsSink;
    StreamDisplay runs;
    StreamDisplay cells;
    FakeDisplay screen;
    std::string expected;

private:
    void note(int row, int column, std::uint8_t code) {
        screen.writeCell(row, column, code);
        if (!inEntry_) {
            appendUtf8(expected, cp437Glyph(code));
            return;
        }
        const auto index = static_cast<std::size_t>(row - entryTop_);
        if (furthest_.size() <= index) furthest_.resize(index + 1, 0);
        furthest_[index] = std::max(furthest_[index], column + 1);
    }

    int width_;
    bool inEntry_ = false;
    int entryTop_ = 0;
    int entryColumn_ = 0;
    std::vector<int> furthest_;  // behind the furthest cell written, by row from the top
};

TEST(StreamDisplay, RandomOutputAndEntriesShowTheirGlyphs) {
    for (const int width : {80, 40}) {
        for (const unsigned seed : {7u, 8u, 9u}) {
            SCOPED_TRACE("W=" + std::to_string(width) + " seed " + std::to_string(seed));
            std::mt19937 random(seed);
            StreamCheck check(width);
            Screen screen(check);
            screen.clear();
            for (int step = 0; step < 4000; ++step) {
                const auto op = random() % 8;
                if (op <= 4) {
                    randomOutputStep(random, screen);
                } else if (op == 5) {
                    check.awaitKey(CursorShape::Underline);  // a flush
                } else {
                    // An entry: typing, redraws, the cursor back over the
                    // entry's cells, at most three rows of them.
                    check.beginEntry(screen.row(), screen.column());
                    const int startRow = screen.row();
                    const int startColumn = screen.column();
                    const long scrollsAtStart = screen.scrollCount();
                    int reached = 0;  // the furthest cursor offset from the start
                    const int keys = static_cast<int>(random() % 40);
                    for (int key = 0; key < keys && reached < 2 * width; ++key) {
                        const int top =
                            startRow - static_cast<int>(screen.scrollCount() - scrollsAtStart);
                        const auto kind = random() % 6;
                        if (kind <= 2) {
                            screen.putGlyph(static_cast<std::uint8_t>(
                                kind == 0 ? random() % 256 : 32 + random() % 95));
                        } else if (kind == 3) {
                            std::vector<std::uint8_t> tail(random() % 12, ' ');
                            for (std::uint8_t& code : tail)
                                code = static_cast<std::uint8_t>(random() % 256);
                            screen.putGlyphs(tail);
                        } else if (kind == 4 && reached > 0) {
                            const int to =
                                startColumn +
                                static_cast<int>(random() % static_cast<unsigned>(reached + 1));
                            screen.moveCursor(top + to / width, to % width);
                        } else {
                            check.awaitKey(CursorShape::Block);  // a flush inside the entry
                        }
                        const int topNow =
                            startRow - static_cast<int>(screen.scrollCount() - scrollsAtStart);
                        reached = std::max(reached, (screen.row() - topNow) * width +
                                                        screen.column() - startColumn);
                    }
                    check.endEntry();
                    screen.printNewLine();
                }
            }
            check.finish();
            ASSERT_EQ(check.runsSink.text(), check.expected);
            ASSERT_EQ(check.cellsSink.text(), check.expected);
            // The same flushes, whether the cells came as runs or one by one.
            EXPECT_EQ(check.runsSink.writes, check.cellsSink.writes);
            EXPECT_GT(check.runsSink.writes.size(), 100u);
            EXPECT_GT(check.expected.size(), std::size_t{1} << 16);  // past the flush threshold
        }
    }
}

}  // namespace
}  // namespace lifeexp
