// The row model: where items go, where rows end, and what the display is told.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/Blanks.h"
#include "console/FormatNumber.h"
#include "console/Screen.h"
#include "support/FakeDisplay.h"
#include "support/RandomOutput.h"

namespace lifeexp {
namespace {

using testing::FakeDisplay;
using testing::randomOutputStep;

// A times of zero or less gives an empty string, so a case that starts at column 0 can use the
// same expected-text expression as the others.
std::string repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Puts the cursor at a chosen column of row 1 by writing that many x's, which is why expected
// transcripts start with a run of x. The column must be less than the width, since filling the
// last column would already end the row.
struct Fixture {
    explicit Fixture(int width, int column = 0) : display(width), screen(display) {
        screen.clear();
        screen.writeText(std::string(static_cast<std::size_t>(column), 'x'));
    }
    // Must stay declared before screen: members are initialised in declaration order, and the
    // Screen is constructed from this display.
    FakeDisplay display;
    Screen screen;
};

// The expected rows leave out trailing blanks and untouched rows, so after an exact fit the cursor
// is on row 2 while only one row is listed. Rows count from 1 and columns from 0.
struct FitCase {
    const char* what;
    int width;
    int column;  // C before the item
    std::string item;
    std::vector<std::string> rows;
    int row, column_after;
};

// An item fits when its length is at most width minus column. At column 70 of 80, ten characters
// fit, and the tenth fills column 79, so the cursor goes on to row 2, column 0. In the tab case
// four characters fit in the eight cells left; a and b take columns 72 and 73, the tab's six
// blanks end the row, and c lands on row 2.
TEST(Screen, PrintTextMovesAnItemThatDoesNotFitToTheNextRow) {
    const std::string digits = repeat("0123456789", 10);
    const FitCase cases[] = {
        {"exact fit ends the row", 80, 70, "0123456789", {repeat("x", 70) + "0123456789"}, 2, 0},
        {"one over moves the item", 80, 70, "0123456789A", {repeat("x", 70), "0123456789A"}, 2, 11},
        {"long item at C=0 wraps", 80, 0, digits, {digits.substr(0, 80), digits.substr(80)}, 2, 20},
        {"empty item never ends a row", 80, 79, "", {repeat("x", 79)}, 1, 79},
        {"narrow: one over", 40, 30, "0123456789A", {repeat("x", 30), "0123456789A"}, 2, 11},
        {"narrow: exact fit", 40, 30, "0123456789", {repeat("x", 30) + "0123456789"}, 2, 0},
        // The tab counts as one character; its blanks then reach the edge.
        {"tab counts as one", 80, 72, "ab\tc", {repeat("x", 72) + "ab", "c"}, 2, 1},
    };
    for (const FitCase& c : cases) {
        Fixture f(c.width, c.column);
        f.screen.printText(c.item);
        EXPECT_EQ(f.display.rows(), c.rows) << c.what;
        EXPECT_EQ(f.screen.row(), c.row) << c.what;
        EXPECT_EQ(f.screen.column(), c.column_after) << c.what;
    }
}

// The number's text and its trailing blank move as one item. " 72.3" plus the blank needs six
// cells: at column 74 exactly six are left, so it stays and ends the row; at column 75 the five
// digits-and-sign cells alone would fit, yet the whole item moves down.
TEST(Screen, PrintNumberNeedsRoomForItsTextAndBlank) {
    // Going through float gives the double nearest to the single-precision value, about 72.300003,
    // and the expected text is still the short form.
    const Real value = real(static_cast<double>(72.3f));  // " 72.3"
    {
        Fixture f(80, 74);
        f.screen.printNumber(value);
        EXPECT_EQ(f.display.transcript, repeat("x", 74) + " 72.3 \n");
    }
    {
        Fixture f(80, 75);
        f.screen.printNumber(value);
        EXPECT_EQ(f.display.transcript, repeat("x", 75) + "\n 72.3 ");
        EXPECT_EQ(f.screen.column(), 6);
    }
    {
        // The minus sign takes the place of the leading blank, so the two blanks in the middle are
        // the one after -1 and the one before 0. A default Real prints as 0.
        Fixture f(80, 0);
        f.screen.printNumber(real(-1));
        f.screen.printNumber(Real());
        EXPECT_EQ(f.display.transcript, "-1  0 ");
    }
}

// The tenth digit fills row 1 and moves the cursor to row 2 by itself. The first printNewLine then
// leaves row 2 empty, the empty item adds nothing, and the second leads to row 4.
TEST(Screen, NewLineAfterAFullRowLeavesAnEmptyRow) {
    Fixture f(80, 70);
    f.screen.printText("0123456789");
    f.screen.printNewLine();
    f.screen.printText("");
    f.screen.printNewLine();
    EXPECT_EQ(f.display.transcript, repeat("x", 70) + "0123456789\n\n\n");
    EXPECT_EQ(f.screen.row(), 4);
}

struct TabCase {
    int width;
    int column;
    std::string blanks;  // what the tab character writes, "\n" for a line advance
};

// A tab writes at least one blank: at column 8 it writes eight, at column 33 seven to reach 40.
// From column 72 the eight blanks fill the row, so the line advance follows.
TEST(Screen, TabCharacterWritesBlanksToTheNextMultipleOfEight) {
    const TabCase cases[] = {
        {80, 0, "        "},
        {80, 7, " "},
        {80, 8, "        "},
        {80, 33, "       "},
        {80, 72, repeat(" ", 8) + "\n"},
        {80, 79, " \n"},
        {40, 39, " \n"},
        {40, 32, repeat(" ", 8) + "\n"},
    };
    for (const TabCase& c : cases) {
        Fixture f(c.width, c.column);
        f.screen.writeChar(9);
        EXPECT_EQ(f.display.transcript, repeat("x", c.column) + c.blanks)
            << "W=" << c.width << " C=" << c.column;
    }
}

// Columns in the test's name count from 1. "PART I:" is seven characters, so the tab writes one
// blank and the title starts in the ninth column; "PART II:" is eight, so the tab writes eight
// more and the title starts in the seventeenth.
TEST(Screen, SectionHeadingsPutTheirTitlesAtColumns9And17) {
    const std::pair<const char*, const char*> cases[] = {
        {"PART I:\tHEREDITY", "PART I: HEREDITY"},
        {"PART II:\tHEALTH", "PART II:        HEALTH"},
        {"PART III:\tWORK", "PART III:       WORK"},
        {"PART IV:\tLIFE", "PART IV:        LIFE"},
    };
    for (const auto& [heading, shown] : cases) {
        Fixture f(80);
        f.screen.printText(heading);
        EXPECT_EQ(f.display.transcript, shown);
    }
}

struct PrintTabCase {
    int width;
    int column;
    int n;
    std::string written;  // what printTab writes before the next character
};

// The target column, counted from 0, is (n - 1) mod width, or 0 for n of 1 or less. A target left
// of the cursor advances the line first: from column 12, n = 10 gives a line advance and nine
// blanks. From column 5, n = 32767 has target 46 and writes 41 blanks.
TEST(Screen, PrintTabMovesToColumnNModuloTheWidth) {
    const PrintTabCase cases[] = {
        {80, 0, 10, repeat(" ", 9)},
        {80, 9, 10, ""},
        {80, 12, 10, "\n" + repeat(" ", 9)},
        {80, 0, 12, repeat(" ", 11)},
        {80, 5, 1, "\n"},
        {80, 5, 0, "\n"},
        {80, 5, -3, "\n"},
        {80, 5, -32768, "\n"},
        {80, 0, 1, ""},
        {80, 5, 81, "\n"},  // W + 1 acts as 1
        {80, 0, 85, repeat(" ", 4)},
        {80, 5, 32767, repeat(" ", 41)},  // 32766 mod 80 = 46
        {40, 0, 50, repeat(" ", 9)},
        {80, 79, 80, ""},
    };
    for (const PrintTabCase& c : cases) {
        Fixture f(c.width, c.column);
        f.screen.printTab(c.n);
        // The marker shows where the next character lands, so a case where printTab writes nothing
        // still checks the position.
        f.screen.writeChar('#');
        std::string expected = repeat("x", c.column) + c.written + "#";
        if (c.column == 79 && c.n == 80) expected += "\n";  // '#' filled the last column
        EXPECT_EQ(f.display.transcript, expected)
            << "W=" << c.width << " C=" << c.column << " n=" << c.n;
    }
}

// Codes 10 and 13 each advance a line, so the pair moves the cursor two rows, from row 1 to row 3.
TEST(Screen, ControlCodesActWithoutWriting) {
    Fixture f(80, 3);
    f.screen.writeChar(7);
    EXPECT_EQ(f.display.bells, 1);
    EXPECT_EQ(f.screen.column(), 3);
    f.screen.writeChar(10);
    f.screen.writeChar(13);
    EXPECT_EQ(f.display.transcript, "xxx\n\n");
    EXPECT_EQ(f.screen.row(), 3);
    EXPECT_EQ(f.screen.column(), 0);
}

// The first 23 line advances bring the cursor to row 24 and the other seven scroll. L1 to L7 are
// lost, L8 to L30 fill rows 1 to 23, and row 24 is blank.
TEST(Screen, RowTwentyFourScrollsAndTheCursorStaysThere) {
    FakeDisplay display(80);
    Screen screen(display);
    screen.clear();
    for (int i = 1; i <= 30; ++i) {
        screen.printText("L" + std::to_string(i));
        screen.printNewLine();
    }
    std::vector<std::string> expected;
    for (int i = 8; i <= 30; ++i) expected.push_back("L" + std::to_string(i));
    EXPECT_EQ(display.rows(), expected);
    EXPECT_EQ(display.scrolls, 7);
    EXPECT_EQ(screen.row(), 24);

    // A character in the last column of row 24 scrolls as well.
    screen.writeText(repeat("y", 80));
    EXPECT_EQ(display.scrolls, 8);
    EXPECT_EQ(screen.row(), 24);
    EXPECT_EQ(screen.column(), 0);
    EXPECT_EQ(display.row(23), repeat("y", 80));

    // The model's cells agree with what the display was told.
    for (int r = 1; r <= 24; ++r) {
        for (int c = 0; c < 80; ++c) {
            ASSERT_EQ(screen.cell(r, c), static_cast<std::uint8_t>(display.row(r)[c]))
                << r << "," << c;
        }
    }
}

// putGlyph stores the code itself, so 13 and 7 each take one cell and move the cursor one column,
// with no line advance and no bell.
TEST(Screen, GlyphsOfControlCodesAreCellsNotActions) {
    Fixture f(80, 0);
    f.screen.putGlyph(13);
    f.screen.putGlyph(7);
    EXPECT_EQ(f.display.transcript, "\r\a");
    EXPECT_EQ(f.display.bells, 0);
    EXPECT_EQ(f.screen.row(), 1);
    EXPECT_EQ(f.screen.column(), 2);
}

// The row model written cell by cell from its rules, with rows that scroll by
// moving them: the reference that the runs and the rows held round must agree
// with.
class ReferenceScreen {
public:
    explicit ReferenceScreen(Display& display)
        : display_(display),
          width_(display.width()),
          rows_(kTextRows, std::string(static_cast<std::size_t>(width_), ' ')) {
        display_.clear();
    }

    // Codes from 32 to 255 take a cell. Control codes other than 7, 9, 10 and 13 do nothing here,
    // though printText still counts them in an item's length.
    void writeChar(std::uint8_t code) {
        if (code >= 32) {
            putGlyph(code);
        } else if (code == 9) {
            // Writing before testing gives a tab at a multiple of eight its full eight blanks. A
            // row that ends on the way sets the column to 0, which also stops the loop.
            do {
                putGlyph(' ');
            } while (column_ % 8 != 0);
        } else if (code == 10 || code == 13) {
            advanceLine();
        } else if (code == 7) {
            display_.bell();
        }
    }
    void writeText(std::string_view text) {
        for (const char c : text) writeChar(static_cast<std::uint8_t>(c));
    }
    void printText(std::string_view text) {
        // Without the test for column 0, an item longer than the row would leave an empty row
        // before it and still not fit.
        if (column_ > 0 && static_cast<int>(text.size()) > width_ - column_) advanceLine();
        writeText(text);
    }
    void printNumber(Real value) { printText(std::string(formatNumber(value).view()) + " "); }
    void printNewLine() { advanceLine(); }
    void printTab(int n) {
        // Small and negative n are handled first because the remainder of a negative number is
        // negative in C++: n = -3 would give -4.
        const int target = n <= 1 ? 0 : (n - 1) % width_;
        if (target < column_) advanceLine();
        while (column_ < target) putGlyph(' ');
    }
    // Ends the row as soon as its last cell is written, so between calls the column stays from 0
    // to width - 1.
    void putGlyph(std::uint8_t code) {
        rows_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_)] =
            static_cast<char>(code);
        display_.writeCell(row_, column_, code);
        if (++column_ == width_) advanceLine();
    }
    void putGlyphs(std::span<const std::uint8_t> codes) {
        for (const std::uint8_t code : codes) putGlyph(code);
    }
    // Takes the position unchecked, so callers must pass a row from 1 to kTextRows and a column
    // from 0 to width - 1.
    void moveCursor(int row, int column) {
        row_ = row;
        column_ = column;
        display_.moveCursor(row, column);
    }

    std::uint8_t cell(int row, int column) const {
        return static_cast<std::uint8_t>(
            rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)]);
    }
    int row() const { return row_; }
    int column() const { return column_; }
    int width() const { return width_; }
    long scrolls() const { return scrolls_; }

private:
    void advanceLine() {
        // The display is told which row was left, and row_ may have moved on by the time of that
        // call.
        const int from = row_;
        column_ = 0;
        // On the bottom row the text moves instead of the cursor: dropping the top row and adding
        // a blank one keeps the number of rows constant.
        if (row_ == kTextRows) {
            rows_.erase(rows_.begin());
            rows_.emplace_back(static_cast<std::size_t>(width_), ' ');
            ++scrolls_;
        } else {
            ++row_;
        }
        display_.advanceLine(from);
    }

    Display& display_;
    // Must stay declared before rows_, whose initialiser uses it for the length of each row.
    int width_;
    std::vector<std::string> rows_;
    int row_ = 1;
    int column_ = 0;
    long scrolls_ = 0;
};

// Drives both models with the same operations, each on its own display, and compares them after
// every step, so a failure names the first step where they differ.
TEST(Screen, AgreesWithTheCellByCellModelOverRandomOutput) {
    for (const int width : {80, 40}) {
        for (const unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE("W=" + std::to_string(width) + " seed " + std::to_string(seed));
            // The standard fixes this generator's sequence for a given seed, so a failing seed and
            // step can be replayed.
            std::mt19937 random(seed);
            FakeDisplay shown(width);
            Screen screen(shown);
            screen.clear();
            FakeDisplay expected(width);
            ReferenceScreen reference(expected);
            for (int step = 0; step < 3000; ++step) {
                std::string what;
                if (random() % 10 == 0) {
                    const int row = static_cast<int>(random() % kTextRows) + 1;
                    const int column = static_cast<int>(random() % static_cast<unsigned>(width));
                    what = "moveCursor";
                    screen.moveCursor(row, column);
                    reference.moveCursor(row, column);
                } else {
                    what = randomOutputStep(random, screen, reference);
                }
                ASSERT_EQ(shown.transcript, expected.transcript) << "step " << step << ": " << what;
                ASSERT_EQ(screen.row(), reference.row()) << "step " << step << ": " << what;
                ASSERT_EQ(screen.column(), reference.column()) << "step " << step << ": " << what;
                ASSERT_EQ(screen.scrollCount(), reference.scrolls()) << "step " << step;
                ASSERT_EQ(shown.bells, expected.bells) << "step " << step;
                ASSERT_EQ(shown.cursor(), expected.cursor()) << "step " << step;
                for (int r = 1; r <= kTextRows; ++r) {
                    ASSERT_EQ(shown.row(r), expected.row(r)) << "step " << step << " row " << r;
                    for (int c = 0; c < width; ++c) {
                        // Checks the cells Screen itself holds, apart from what its display was
                        // told, so stored rows that went wrong in scrolling show up even when the
                        // output agrees.
                        ASSERT_EQ(screen.cell(r, c), reference.cell(r, c))
                            << "step " << step << " at " << r << "," << c << ": " << what;
                    }
                }
            }
            EXPECT_GT(screen.scrollCount(), 100);  // the runs reached the bottom row often
        }
    }
}

}  // namespace
}  // namespace lifeexp
