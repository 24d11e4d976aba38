#include "platform/TerminalDisplay.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "console/Blanks.h"
#include "console/Screen.h"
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
    row_ = modelRow_ = 1;
    column_ = 0;
    pendingAdvances_ = 0;
}

void TerminalDisplay::writeCell(int row, int column, std::uint8_t code) {
    sendAdvances(row);
    modelRow_ = row;
    std::uint8_t& shown = cell(row, column);
    if (shown == code) return;
    moveTo(row, column, true);
    appendCp437Glyph(out_, code);
    shown = code;
    column_ = column + 1 < width_ ? column + 1 : kUnknownColumn;
}

void TerminalDisplay::advanceLine(bool scrolled) {
    if (!scrolled) {
        // Sent once the row it leads to is known: after an entry the model
        // advances from the entry's end, which it does not report.
        ++pendingAdvances_;
        return;
    }
    sendAdvances(kTextRows);
    if (row_ != kTextRows) {
        hideForDrawing();
        moveToRow(kTextRows);
    }
    out_ += kLineAdvance;
    std::copy(cells_.begin() + width_, cells_.end(), cells_.begin());
    std::fill(cells_.end() - width_, cells_.end(), kBlank);
    row_ = modelRow_ = kTextRows;
    column_ = 0;
}

void TerminalDisplay::sendAdvances(int row) {
    if (pendingAdvances_ == 0) return;
    const int from = std::max(1, row - pendingAdvances_);
    if (row_ != from) {
        hideForDrawing();
        moveToRow(from);
    }
    for (int i = 0; i < pendingAdvances_; ++i) out_ += kLineAdvance;
    row_ = modelRow_ = from + pendingAdvances_;
    column_ = 0;
    pendingAdvances_ = 0;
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
        // Built by appending: gcc 12 warns falsely (-Wrestrict) on "literal" + string.
        std::string forward = "\r";
        forward.append(movement(column, 'C'));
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

void TerminalDisplay::awaitKey(int row, int column, CursorShape shape) {
    if (pendingAdvances_ > 0 && modelRow_ + pendingAdvances_ != row) {
        // A redraw that ended in the last column advanced the line, and the
        // cursor went back up: that advance only moved the cursor, which is
        // placed here anyway.
        pendingAdvances_ = 0;
    }
    sendAdvances(row);
    modelRow_ = row;
    moveTo(row, column, false);
    if (shapeSent_ != shape) {
        out_ += shape == CursorShape::Block ? kBlockCursor : kUnderlineCursor;
        shapeSent_ = shape;
    }
    if (!cursorShown_) {
        out_ += kShowCursor;
        cursorShown_ = true;
    }
    awaiting_ = true;
    awaitRow_ = row;
    awaitColumn_ = column;
    awaitShape_ = shape;
    flush();
}

void TerminalDisplay::keyArrived() { awaiting_ = false; }

// The terminal's own cursor, visible, comes back with its settings when the
// session leaves raw mode right after (RawMode::leave), on this way out as on
// every other; it is not sent twice.
void TerminalDisplay::finish() {
    sendAdvances(std::min(kTextRows, modelRow_ + pendingAdvances_));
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
    sendAdvances(std::min(kTextRows, modelRow_ + pendingAdvances_));
    moveToRow(lowestRowInUse());
    out_ += kLineAdvance;
    flush();
    // Where the cursor now stands is no longer known; redraw() starts afresh.
    shapeSent_.reset();
    cursorShown_ = true;
}

void TerminalDisplay::redraw() {
    out_ += kClearScreen;
    out_ += kHideCursor;
    cursorShown_ = false;
    const int last = std::max(awaiting_ ? awaitRow_ : modelRow_, lowestRowInUse());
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
        awaitKey(awaitRow_, awaitColumn_, awaitShape_);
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
