#include "console/Screen.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "console/Blanks.h"
#include "console/FormatNumber.h"

namespace lifeexp {

namespace {

// How many of `codes` from the first are glyphs (32 or more), eight at a
// time while it can: a word holds a byte below 32 exactly when
// (w − 0x2020…20) & ~w & 0x8080…80 is not 0.
std::size_t glyphRun(const std::uint8_t* codes, std::size_t size) {
    constexpr std::uint64_t kLanes32 = 0x2020202020202020;
    constexpr std::uint64_t kTopBits = 0x8080808080808080;
    std::size_t run = 0;
    for (; run + 8 <= size; run += 8) {
        std::uint64_t word;
        std::memcpy(&word, codes + run, 8);
        if (((word - kLanes32) & ~word & kTopBits) != 0) break;
    }
    while (run < size && codes[run] >= 32) ++run;
    return run;
}

}  // namespace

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
    const auto* codes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t next = 0;
    while (next < text.size()) {
        // The glyphs up to the next control code go out as runs.
        const std::size_t run = glyphRun(codes + next, text.size() - next);
        if (run == 0) {
            writeChar(codes[next++]);
        } else {
            putGlyphs({codes + next, run});
            next += run;
        }
    }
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
    cells_[rowStart(row_) + static_cast<std::size_t>(column_)] = code;
    display_.writeCell(row_, column_, code);
    ++column_;
    if (column_ == width_) advanceLine();
}

void Screen::putGlyphs(std::span<const std::uint8_t> codes) {
    while (!codes.empty()) {
        const auto room = static_cast<std::size_t>(width_ - column_);
        const std::span<const std::uint8_t> run = codes.first(std::min(room, codes.size()));
        std::copy(run.begin(), run.end(),
                  cells_.begin() + static_cast<std::ptrdiff_t>(rowStart(row_)) + column_);
        display_.writeCells(row_, column_, run);
        column_ += static_cast<int>(run.size());
        codes = codes.subspan(run.size());
        if (column_ == width_) advanceLine();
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
        // Row 1 is lost; the new row 24 is blank.
        const auto lost = cells_.begin() + static_cast<std::ptrdiff_t>(rowStart(1));
        std::fill(lost, lost + width_, kBlank);
        firstRow_ = (firstRow_ + 1) % kTextRows;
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
