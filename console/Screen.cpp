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
    row_ = 1;
    column_ = 0;
}

std::uint8_t Screen::cell(int row, int column) const {
    return cells_[static_cast<std::size_t>((row - 1) * width_ + column)];
}

void Screen::writeChar(std::uint8_t code) {
    if (code >= 32) {
        putGlyph(code);
        return;
    }
    switch (code) {
        case 9:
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
    for (char c : text) writeChar(static_cast<std::uint8_t>(c));
}

void Screen::printText(std::string_view text) {
    fitItem(text.size());
    writeText(text);
}

void Screen::printNumber(Real value) {
    const NumberText text = formatNumber(value);
    fitItem(text.view().size() + 1);
    writeText(text.view());
    writeChar(kBlank);
}

void Screen::printTab(int column) {
    const int target = column <= 1 ? 0 : (column - 1) % width_;
    if (target < column_) printNewLine();
    while (column_ < target) writeChar(kBlank);
}

void Screen::printNewLine() { writeChar(13); }

void Screen::putGlyph(std::uint8_t code) {
    cells_[static_cast<std::size_t>((row_ - 1) * width_ + column_)] = code;
    display_.writeCell(row_, column_, code);
    ++column_;
    if (column_ == width_) advanceLine();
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
        // Row 1 is lost; the new row 24 is blank.
        std::copy(cells_.begin() + width_, cells_.end(), cells_.begin());
        std::fill(cells_.end() - width_, cells_.end(), kBlank);
        ++scrollCount_;
    } else {
        ++row_;
    }
    display_.advanceLine(from);
}

void Screen::fitItem(std::size_t length) {
    // An item longer than the whole row is written from column 0 and wraps.
    if (column_ > 0 && length > static_cast<std::size_t>(width_ - column_)) printNewLine();
}

}  // namespace lifeexp
