// The row model: the one cursor shared by output and answer entry, the row
// width W, and the cells of the 24-row text area. Every character reaches the
// display through here, so the model alone decides where rows end.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "console/Display.h"
#include "real/Real.h"

namespace lifeexp {

class Screen {
public:
    // W is the display's width (80, or 40 on a narrow display).
    explicit Screen(Display& display);

    // Start-up: a blank text area on the display, cursor at row 1, column 0.
    void clear();

    // One character at the cursor: 32 to 255 are written, 9 writes blanks to
    // the next multiple of 8 (at least one), 13 and 10 each advance the line,
    // 7 sounds the bell. Other control codes do nothing.
    void writeChar(std::uint8_t code);
    void writeText(std::string_view text);  // each character through writeChar

    // The print items. printText and printNumber first move an item that does
    // not fit on the rest of a started row to the next row.
    void printText(std::string_view text) {
        fitItem(text.size());
        writeText(text);
    }
    void printNumber(Real value);  // formatNumber of the value, then one blank
    void printTab(int column);     // to screen column `column` (from 1), modulo W
    void printNewLine();           // always moves down, also at column 0

    // The line entry's echo: shows `code` as its glyph at the cursor, whatever
    // the code (an entered 13 is a cell, never a line advance), and moves on
    // as written text does, advancing the line after the last column.
    void putGlyph(std::uint8_t code);
    // The same for each code in turn; each row's part goes to the display as
    // one run.
    void putGlyphs(std::span<const std::uint8_t> codes);

    // Puts the cursor on a cell the entry already reaches, and tells the display.
    void moveCursor(int row, int column);

    int row() const { return row_; }        // 1 to 24
    int column() const { return column_; }  // C: 0 to W − 1
    int width() const { return width_; }

    // What the cell shows (32 where nothing was written).
    std::uint8_t cell(int row, int column) const {
        return cells_[rowStart(row) + static_cast<std::size_t>(column)];
    }

    // How often the text area has scrolled since start-up; the line entry
    // derives its start row from it.
    long scrollCount() const { return scrollCount_; }

    Display& display() { return display_; }

private:
    // Column 0 of the next row, scrolling the text area on row 24. Reported to
    // the display, with the row it starts from, for every advance, also one
    // into a row that already holds part of the current entry.
    void advanceLine();
    void fitItem(std::size_t length) {
        // An item longer than the whole row is written from column 0 and wraps.
        if (column_ > 0 && length > static_cast<std::size_t>(width_ - column_)) printNewLine();
    }
    // The cells of the cursor's row.
    std::uint8_t* cursorRow() { return cells_.data() + rowStart(row_); }

    Display& display_;
    int width_;
    int row_ = 1;
    int column_ = 0;
    long scrollCount_ = 0;
    // The index of the first cell of `row` in cells_.
    std::size_t rowStart(int row) const {
        int held = firstRow_ + row - 1;
        if (held >= kTextRows) held -= kTextRows;
        return static_cast<std::size_t>(held * width_);
    }

    // kTextRows rows of W cells, held round: row 1 starts at firstRow_, the
    // rows below it follow (wrapping to the start of the vector), so that a
    // scroll moves no cell.
    std::vector<std::uint8_t> cells_;
    int firstRow_ = 0;
};

}  // namespace lifeexp
