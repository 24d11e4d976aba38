// The row model: where items go, where rows end, and what the display is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/Screen.h"
#include "support/FakeDisplay.h"

namespace lifeexp {
namespace {

using testing::FakeDisplay;

std::string repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

struct Fixture {
    explicit Fixture(int width, int column = 0) : display(width), screen(display) {
        screen.clear();
        screen.writeText(std::string(static_cast<std::size_t>(column), 'x'));
    }
    FakeDisplay display;
    Screen screen;
};

struct FitCase {
    const char* what;
    int width;
    int column;  // C before the item
    std::string item;
    std::vector<std::string> rows;
    int row, column_after;
};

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

TEST(Screen, PrintNumberNeedsRoomForItsTextAndBlank) {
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
        Fixture f(80, 0);
        f.screen.printNumber(real(-1));
        f.screen.printNumber(Real());
        EXPECT_EQ(f.display.transcript, "-1  0 ");
    }
}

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
        f.screen.writeChar('#');
        std::string expected = repeat("x", c.column) + c.written + "#";
        if (c.column == 79 && c.n == 80) expected += "\n";  // '#' filled the last column
        EXPECT_EQ(f.display.transcript, expected)
            << "W=" << c.width << " C=" << c.column << " n=" << c.n;
    }
}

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

TEST(Screen, GlyphsOfControlCodesAreCellsNotActions) {
    Fixture f(80, 0);
    f.screen.putGlyph(13);
    f.screen.putGlyph(7);
    EXPECT_EQ(f.display.transcript, "\r\a");
    EXPECT_EQ(f.display.bells, 0);
    EXPECT_EQ(f.screen.row(), 1);
    EXPECT_EQ(f.screen.column(), 2);
}

}  // namespace
}  // namespace lifeexp
