/*
 * Replays display calls onto a grid of characters and checks them against a tracked cursor. Rows
 * count from 1 and columns from 0, so row numbers drop by one when they index the grid. Checks
 * come before any change, so a call that throws leaves grid, cursor and logs as they were.
 */
#include "support/FakeDisplay.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace lifeexp::testing {

namespace {

std::string at(int row, int column) { return std::to_string(row) + "," + std::to_string(column); }

}  // namespace

FakeDisplay::FakeDisplay(int width)
    : width_(width), grid_(kTextRows, std::string(static_cast<std::size_t>(width), ' ')) {}

// Blanks the grid and homes the cursor, but transcript, awaits, counters and written carry on
// across a clear.
void FakeDisplay::clear() {
    grid_.assign(kTextRows, std::string(static_cast<std::size_t>(width_), ' '));
    cursor_ = {1, 0};
    events.push_back("clear");
}

void FakeDisplay::writeCell(int row, int column, std::uint8_t code) {
    requireInside(row, column, "cell written");
    if (Position{row, column} != cursor_) {
        throw std::logic_error("cell " + at(row, column) + " written with the cursor at " +
                               at(cursor_.row, cursor_.column));
    }
    grid_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)] =
        static_cast<char>(code);
    transcript.push_back(static_cast<char>(code));
    // At width 80, row 2 column 3 is position 83; as the first cell after a reset it becomes both
    // ends of the span.
    const int position = (row - 1) * width_ + column;
    written = {std::min(written.first, position), std::max(written.last, position)};
    // After the last column this is width_, which requireInside refuses, so an advance or a move
    // must precede the next cell.
    cursor_ = {row, column + 1};
}

void FakeDisplay::advanceLine(int row) {
    if (row != cursor_.row) {
        throw std::logic_error("advance from row " + std::to_string(row) +
                               " with the cursor on row " + std::to_string(cursor_.row));
    }
    // On the bottom row the top row is dropped and a blank one added, keeping kTextRows rows.
    if (row == kTextRows) {
        grid_.erase(grid_.begin());
        grid_.emplace_back(static_cast<std::size_t>(width_), ' ');
        ++scrolls;
    }
    cursor_ = {row == kTextRows ? kTextRows : row + 1, 0};
    transcript.push_back('\n');
}

void FakeDisplay::moveCursor(int row, int column) {
    requireInside(row, column, "cursor moved");
    cursor_ = {row, column};
}

void FakeDisplay::beginEntry(int row, int column) { events.push_back("begin " + at(row, column)); }

void FakeDisplay::awaitKey(CursorShape shape) {
    awaits.push_back({cursor_.row, cursor_.column, shape});
}

std::vector<std::string> FakeDisplay::rows() const {
    std::vector<std::string> out;
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, leaving an empty
    // string.
    for (const std::string& row : grid_)
        out.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

const std::string& FakeDisplay::row(int r) const {
    return grid_.at(static_cast<std::size_t>(r - 1));
}

void FakeDisplay::requireInside(int row, int column, const char* what) const {
    if (row < 1 || row > kTextRows || column < 0 || column >= width_) {
        throw std::logic_error(std::string(what) + " outside the text area: " + at(row, column));
    }
}

}  // namespace lifeexp::testing
