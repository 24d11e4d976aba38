/*
 * Keeps a copy of the text area in step with the display. Printed items pass through writeText and
 * writeChar, which split control codes from glyphs; putGlyph and putGlyphs then store each glyph
 * in cells_ and send it to the display at the same position. Filling the last column advances the
 * line at once, so between calls column_ stays below width_.
 */
#include "console/Screen.h"

#include <algorithm>
#include <cstddef>

#include "console/Blanks.h"
#include "console/FormatNumber.h"

namespace lifeexp {

Screen::Screen(Display& display)
    : display_(display),
      width_(display.width()),
      cells_(static_cast<std::size_t>(kTextRows * width_), kBlank) {}

void Screen::clear() {
    display_.clear();
    std::fill(cells_.begin(), cells_.end(), kBlank);
    firstRow_ = 0;
    row_ = 1;
    column_ = 0;
}

void Screen::writeChar(std::uint8_t code) {
    if (code >= 32) {
        putGlyph(code);
        return;
    }
    switch (code) {
        case 9:
            // From column 79 of 80 the single blank wraps to column 0, which also ends the loop.
            do {
                putGlyph(kBlank);
            } while (column_ % kTabStop != 0);
            break;
        case 10:
        case 13:
            advanceLine();
            break;
        case 7:
            display_.bell();
            break;
        default:
            // The program never writes other control codes.
            break;
    }
}

void Screen::writeText(std::string_view text) {
    // The glyphs between control codes go to the display as runs.
    const auto* codes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* const end = codes + text.size();
    while (codes != end) {
        const auto* const glyphsEnd =
            std::find_if(codes, end, [](std::uint8_t code) { return code < 32; });
        if (glyphsEnd == codes) {
            writeChar(*codes++);
        } else {
            putGlyphs({codes, glyphsEnd});
            codes = glyphsEnd;
        }
    }
}

void Screen::printNumber(Real value) {
    const NumberText number = formatNumber(value);
    // With W 80, a five-character number at column 75 moves to the next row, since its blank would
    // not fit.
    fitItem(number.view().size() + 1);  // the number and its blank
    writeText(number.view());
    writeChar(kBlank);
}

void Screen::printTab(int column) {
    // With W 80, column 81 gives target 0; zero and negative columns do too.
    const int target = column <= 1 ? 0 : (column - 1) % width_;
    if (target < column_) printNewLine();
    while (column_ < target) writeChar(kBlank);
}

void Screen::printNewLine() { advanceLine(); }

void Screen::putGlyph(std::uint8_t code) {
    cursorRow()[column_] = code;
    display_.writeCell(row_, column_, code);
    if (++column_ == width_) advanceLine();
}

void Screen::putGlyphs(std::span<const std::uint8_t> codes) {
    while (!codes.empty()) {
        // At least 1, as column_ is below width_, so the loop ends. At column 70 of 80, 25 codes
        // go out as 10, then 15.
        const std::size_t run = std::min(static_cast<std::size_t>(width_ - column_), codes.size());
        std::copy_n(codes.begin(), run, cursorRow() + column_);
        display_.writeCells(row_, column_, codes.first(run));
        column_ += static_cast<int>(run);
        if (column_ == width_) advanceLine();
        codes = codes.subspan(run);
    }
}

void Screen::moveCursor(int row, int column) {
    row_ = row;
    column_ = column;
    display_.moveCursor(row, column);
}

void Screen::advanceLine() {
    const int from = row_;
    column_ = 0;
    if (row_ == kTextRows) {
        // Row 1 is lost; its cells, blanked, are the new row 24.
        std::fill_n(cells_.begin() + firstRow_ * width_, width_, kBlank);
        if (++firstRow_ == kTextRows) firstRow_ = 0;
        ++scrollCount_;
    } else {
        ++row_;
    }
    display_.advanceLine(from);
}

}  // namespace lifeexp
