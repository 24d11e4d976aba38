#include "platform/TerminalDisplay.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "console/Blanks.h"
#include "platform/Cp437.h"
#include "platform/TerminalCodes.h"

namespace lifeexp {

namespace {

// A cursor movement: ESC [ n <letter>, n left out when it is 1.
std::string movement(int count, char letter) {
    std::string sequence = "\x1b[";
    if (count != 1) sequence += std::to_string(count);
    sequence += letter;
    return sequence;
}

}  // namespace

TerminalDisplay::TerminalDisplay(ByteSink& sink, int width)
    : sink_(sink), width_(width), cells_(static_cast<std::size_t>(kTextRows * width), kBlank) {}

std::uint8_t& TerminalDisplay::cell(int row, int column) {
    return cells_[static_cast<std::size_t>((row - 1) * width_ + column)];
}

void TerminalDisplay::clear() {
    out_ += kClearScreen;
    out_ += kHideCursor;
    cursorShown_ = false;
    std::fill(cells_.begin(), cells_.end(), kBlank);
    row_ = cursorRow_ = 1;
    column_ = cursorColumn_ = 0;
    unsentAdvancesFrom_ = 0;
}

void TerminalDisplay::writeCell(int row, int column, std::uint8_t code) {
    moveCursor(row, column);  // where the cursor stands already
    sendAdvances();
    cursorColumn_ = column + 1;  // after the last column, the model's advance follows
    std::uint8_t& shown = cell(row, column);
    if (shown == code) return;
    moveTo(row, column, true);
    appendCp437Glyph(out_, code);
    shown = code;
    column_ = column + 1 < width_ ? column + 1 : kUnknownColumn;
}

void TerminalDisplay::advanceLine(int row) {
    if (row < kTextRows) {
        // Only a cursor move until output follows where it leads.
        if (unsentAdvancesFrom_ == 0) unsentAdvancesFrom_ = row;
        cursorRow_ = row + 1;
        cursorColumn_ = 0;
        return;
    }
    sendAdvances();
    if (row_ != kTextRows) {
        hideForDrawing();
        moveToRow(kTextRows);
    }
    out_ += kLineAdvance;
    std::copy(cells_.begin() + width_, cells_.end(), cells_.begin());
    std::fill(cells_.end() - width_, cells_.end(), kBlank);
    row_ = kTextRows;
    column_ = cursorColumn_ = 0;
}

void TerminalDisplay::moveCursor(int row, int column) {
    if (row == cursorRow_ && column == cursorColumn_) return;
    // The advances not yet sent only moved the cursor, and it goes on elsewhere.
    unsentAdvancesFrom_ = 0;
    cursorRow_ = row;
    cursorColumn_ = column;
}

void TerminalDisplay::sendAdvances() {
    if (unsentAdvancesFrom_ == 0) return;
    if (row_ != unsentAdvancesFrom_) {
        hideForDrawing();
        moveToRow(unsentAdvancesFrom_);
    }
    for (int row = unsentAdvancesFrom_; row < cursorRow_; ++row) out_ += kLineAdvance;
    row_ = cursorRow_;
    column_ = 0;
    unsentAdvancesFrom_ = 0;
}

void TerminalDisplay::hideForDrawing() {
    if (!cursorShown_) return;
    out_ += kHideCursor;
    cursorShown_ = false;
}

void TerminalDisplay::moveTo(int row, int column, bool toDraw) {
    if (row == row_ && column == column_) return;
    if (toDraw) hideForDrawing();
    moveToRow(row);
    moveToColumn(column);
}

void TerminalDisplay::moveToRow(int row) {
    if (row < row_) {
        out_ += movement(row_ - row, 'A');
    } else if (row > row_) {
        // A line feed moves straight down, keeping the column (no output
        // processing); the rows below the cursor are on the screen.
        const int down = row - row_;
        if (down <= 3) {
            out_.append(static_cast<std::size_t>(down), '\n');
        } else {
            out_ += movement(down, 'B');
        }
    }
    row_ = row;
}

void TerminalDisplay::moveToColumn(int column) {
    if (column == column_) return;
    // The cheapest of: a relative move; CR and a move right; or, going
    // right, writing again the cells in between, which already show these
    // glyphs. CR also leaves the pending-wrap state after the last column.
    auto glyphs = [&](int from, int to) {
        std::string text;
        for (int c = from; c < to; ++c) appendCp437Glyph(text, cell(row_, c));
        return text;
    };
    std::string best = "\r";
    if (column > 0) {
        const std::string fromStart = glyphs(0, column);
        const std::string forward = "\r" + movement(column, 'C');
        if (fromStart.size() + 1 < forward.size()) {
            best.append(fromStart);
        } else {
            best = forward;
        }
    }
    if (column_ != kUnknownColumn && column != 0) {
        const std::string relative =
            column > column_ ? movement(column - column_, 'C') : movement(column_ - column, 'D');
        if (relative.size() < best.size()) best = relative;
        if (column > column_) {
            const std::string over = glyphs(column_, column);
            if (over.size() < best.size()) best = over;
        }
    }
    out_ += best;
    column_ = column;
}

void TerminalDisplay::bell() { out_ += kBell; }

// The terminal has one sound; the two-pitch tone becomes its bell.
void TerminalDisplay::refusalTone() { out_ += kBell; }

// An entry needs nothing of its own: its echo arrives as cells and its key
// waits as cursor positions.
void TerminalDisplay::beginEntry(int, int) {}
void TerminalDisplay::endEntry() {}

void TerminalDisplay::awaitKey(CursorShape shape) {
    sendAdvances();
    moveTo(cursorRow_, cursorColumn_, false);
    if (shapeSent_ != shape) {
        out_ += shape == CursorShape::Block ? kBlockCursor : kUnderlineCursor;
        shapeSent_ = shape;
    }
    if (!cursorShown_) {
        out_ += kShowCursor;
        cursorShown_ = true;
    }
    awaiting_ = shape;
    flush();
}

void TerminalDisplay::keyArrived() { awaiting_.reset(); }

// The terminal's own cursor, visible, comes back with its settings when the
// session leaves raw mode right after (RawMode::leave), on this way out as on
// every other; it is not sent twice.
void TerminalDisplay::finish() {
    sendAdvances();
    flush();
}

int TerminalDisplay::lowestRowInUse() const {
    for (int row = kTextRows; row > row_; --row) {
        const auto begin = cells_.begin() + (row - 1) * width_;
        if (std::any_of(begin, begin + width_, [](std::uint8_t c) { return c != kBlank; })) {
            return row;
        }
    }
    return row_;
}

void TerminalDisplay::park() {
    sendAdvances();
    moveToRow(lowestRowInUse());
    out_ += kLineAdvance;
    flush();
    // Where the cursor now stands is no longer known; redraw() starts afresh.
    shapeSent_.reset();
    cursorShown_ = true;
}

void TerminalDisplay::redraw() {
    // Whoever had the terminal meanwhile may have changed the cursor's shape.
    shapeSent_.reset();
    out_ += kClearScreen;
    out_ += kHideCursor;
    cursorShown_ = false;
    const int last = std::max(cursorRow_, lowestRowInUse());
    row_ = 1;
    column_ = 0;
    for (int row = 1; row <= last; ++row) {
        if (row > 1) out_ += kLineAdvance;
        const auto begin = cells_.begin() + (row - 1) * width_;
        const auto end = std::find_if(std::make_reverse_iterator(begin + width_),
                                      std::make_reverse_iterator(begin),
                                      [](std::uint8_t c) { return c != kBlank; })
                             .base();
        for (auto c = begin; c != end; ++c) appendCp437Glyph(out_, *c);
        row_ = row;
        column_ = end - begin < width_ ? static_cast<int>(end - begin) : kUnknownColumn;
    }
    if (awaiting_) {
        awaitKey(*awaiting_);
    } else {
        flush();
    }
}

void TerminalDisplay::flush() {
    if (out_.empty()) return;
    // Cleared first: a failed write must not be sent again by a later flush.
    const std::string burst = std::move(out_);
    out_.clear();
    sink_.write(burst);
}

}  // namespace lifeexp
