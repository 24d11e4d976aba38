#include "platform/TerminalDisplay.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "console/Blanks.h"
#include "platform/Cp437.h"
#include "platform/TerminalCodes.h"

namespace lifeexp {

namespace {

// A control sequence: ESC [ n <letter>, n left out when it is 1.
std::string movement(int count, char letter) {
    std::string sequence = "\x1b[";
    if (count != 1) sequence += std::to_string(count);
    sequence += letter;
    return sequence;
}

constexpr std::string_view kEraseRow = "\x1b[K";     // EL: to the end of the row
constexpr std::string_view kEraseScreen = "\x1b[J";  // ED: to the end of the screen

// The widest row (the plans hold a row of their own).
constexpr int kWidestRow = 80;

// Fewer columns than the narrow row needs: rows are shown cut (resize).
constexpr int kNarrowestRow = 40;

// CUP: the cursor to `row` and `column` of the screen, from 0.
std::string cursorTo(int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// A move on along the row by a few cells (past glyphs the terminal shows
// already), or down to the start of a row a few rows below (by CR and line
// feeds), is how the cursor follows output: it needs no hiding.
bool followsOutput(int fromRow, int fromColumn, int toRow, int toColumn) {
    constexpr int kFew = 3;
    if (toRow == fromRow)
        return fromColumn >= 0 && toColumn > fromColumn && toColumn - fromColumn <= kFew;
    return toColumn == 0 && toRow > fromRow && toRow - fromRow <= kFew;
}

// The most cells a row is shifted by (ICH or DCH) to bring it up to date: a
// Tab typed in insert mode moves the rest by up to 8.
constexpr int kMostShifted = 8;

bool allBlank(const std::uint8_t* begin, const std::uint8_t* end) {
    return std::all_of(begin, end, [](std::uint8_t c) { return c == kBlank; });
}

}  // namespace

struct TerminalDisplay::Plan {
    int row;
    std::string bytes;
    Terminal terminal;
    std::array<std::uint8_t, kWidestRow> shown;  // the row as the plan leaves it
    bool hidesTheCursor = false;                 // so that the key wait shows it again
    bool erasesBelow = false;

    // The bytes it costs, with those of showing the cursor again.
    std::size_t cost() const { return bytes.size() + (hidesTheCursor ? kShowCursor.size() : 0); }
};

TerminalDisplay::TerminalDisplay(ByteSink& sink, int width)
    : sink_(sink),
      width_(width),
      shown_(static_cast<std::size_t>(kTextRows * width), kBlank),
      wanted_(static_cast<std::size_t>(kTextRows * width), kBlank) {
    if (width > kWidestRow) std::abort();  // a programming error: 80 or 40
}

std::uint8_t* TerminalDisplay::shownRow(int row) {
    return shown_.data() + static_cast<std::ptrdiff_t>((row - 1) * width_);
}

std::uint8_t* TerminalDisplay::wantedRow(int row) {
    return wanted_.data() + static_cast<std::ptrdiff_t>((row - 1) * width_);
}

const std::uint8_t* TerminalDisplay::wantedRow(int row) const {
    return wanted_.data() + static_cast<std::ptrdiff_t>((row - 1) * width_);
}

void TerminalDisplay::markChanged(int row) {
    firstChanged_ = std::min(firstChanged_, row);
    lastChanged_ = std::max(lastChanged_, row);
}

void TerminalDisplay::clear() {
    out_ += kClearScreen;
    out_ += kHideCursor;
    std::fill(shown_.begin(), shown_.end(), kBlank);
    std::fill(wanted_.begin(), wanted_.end(), kBlank);
    firstChanged_ = kTextRows + 1;
    lastChanged_ = 0;
    terminal_ = Terminal{};
    cursorRow_ = 1;
    cursorColumn_ = 0;
}

void TerminalDisplay::writeCell(int row, int column, std::uint8_t code) {
    wantedRow(row)[column] = code;
    markChanged(row);
    cursorRow_ = row;
    cursorColumn_ = column + 1;  // after the last column, the model's advance follows
}

void TerminalDisplay::writeCells(int row, int column, std::span<const std::uint8_t> codes) {
    std::copy(codes.begin(), codes.end(), wantedRow(row) + column);
    markChanged(row);
    cursorRow_ = row;
    cursorColumn_ = column + static_cast<int>(codes.size());
}

void TerminalDisplay::advanceLine(int row) {
    cursorColumn_ = 0;
    if (row < kTextRows) {
        cursorRow_ = row + 1;  // only a move of the cursor
        return;
    }
    if (cutColumns_ != 0) {
        // Shown whole at the next key wait, the top row lost.
        for (std::vector<std::uint8_t>* cells : {&shown_, &wanted_}) {
            std::copy(cells->begin() + width_, cells->end(), cells->begin());
            std::fill(cells->end() - width_, cells->end(), kBlank);
        }
        cursorRow_ = kTextRows;
        return;
    }
    // The rows as the model had them go up with the scroll, and the top one
    // into the terminal's scrollback: they are shown first.
    showChanges(false);
    if (terminal_.row != kTextRows) {
        if (!followsOutput(terminal_.row, terminal_.column, kTextRows, 0)) hide();
        appendRowMove(out_, terminal_, kTextRows, false);
    }
    out_ += kLineAdvance;
    for (std::vector<std::uint8_t>* cells : {&shown_, &wanted_}) {
        std::copy(cells->begin() + width_, cells->end(), cells->begin());
        std::fill(cells->end() - width_, cells->end(), kBlank);
    }
    terminal_.row = cursorRow_ = kTextRows;
    terminal_.column = 0;
}

void TerminalDisplay::moveCursor(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
}

void TerminalDisplay::hide() {
    if (!terminal_.cursorShown) return;
    out_ += kHideCursor;
    terminal_.cursorShown = false;
}

void TerminalDisplay::appendRowMove(std::string& out, Terminal& terminal, int row,
                                    bool toRowStart) {
    if (row < terminal.row) {
        out += movement(terminal.row - row, 'A');
    } else if (row > terminal.row) {
        // A line feed moves straight down, keeping the column (no output
        // processing); the rows below the cursor are on the screen. To a
        // row start the CR goes first: CR LF, as a line advance.
        const int down = row - terminal.row;
        if (down <= 3) {
            if (toRowStart) {
                out += '\r';
                terminal.column = 0;
            }
            out.append(static_cast<std::size_t>(down), '\n');
        } else {
            out += movement(down, 'B');
        }
    }
    terminal.row = row;
}

void TerminalDisplay::appendColumnMove(std::string& out, Terminal& terminal, int column,
                                       const std::uint8_t* cells) {
    if (column == terminal.column) return;
    // The cheapest of: a relative move (BS for a column or three to the
    // left); CR and a move right; or, going right, writing again the cells
    // in between, which already show these glyphs. CR also leaves the
    // pending wrap after the last column, from where no relative move is made.
    auto glyphs = [&](int from, int to) {
        std::string text;
        appendCp437Glyphs(text, {cells + from, static_cast<std::size_t>(to - from)});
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
    if (terminal.column != kUnknownColumn && column != 0) {
        const int left = terminal.column - column;
        const std::string relative = left < 0 ? movement(-left, 'C') : movement(left, 'D');
        if (relative.size() < best.size()) best = relative;
        if (left > 0 && static_cast<std::size_t>(left) < best.size()) {
            best.assign(static_cast<std::size_t>(left), '\b');
        }
        if (left < 0) {
            const std::string over = glyphs(terminal.column, column);
            if (over.size() < best.size()) best = over;
        }
    }
    out += best;
    terminal.column = column;
}

void TerminalDisplay::moveTo(int row, int column) {
    if (row == terminal_.row && column == terminal_.column) return;
    appendRowMove(out_, terminal_, row, column == 0);
    appendColumnMove(out_, terminal_, column, shownRow(row));
}

void TerminalDisplay::planMove(Plan& plan, int column, bool toDraw, bool cursorAtTheEnd) const {
    if (plan.row == plan.terminal.row && column == plan.terminal.column) return;
    // Drawing anywhere but where the burst leaves the cursor, or where it
    // follows the output: hidden first.
    const bool whereItEnds = cursorAtTheEnd && plan.row == cursorRow_ && column == cursorColumn_;
    if (toDraw && plan.terminal.cursorShown && !whereItEnds &&
        !followsOutput(plan.terminal.row, plan.terminal.column, plan.row, column)) {
        plan.bytes += kHideCursor;
        plan.terminal.cursorShown = false;
        plan.hidesTheCursor = true;
    }
    appendRowMove(plan.bytes, plan.terminal, plan.row, column == 0);
    appendColumnMove(plan.bytes, plan.terminal, column, plan.shown.data());
}

bool TerminalDisplay::rowsBelowAreBlank(int row) const {
    return allBlank(wantedRow(row) + width_, wanted_.data() + wanted_.size());
}

// The row brought up to date from `shown`: first `shift` cells inserted
// (shift > 0) or deleted (shift < 0) at the first cell that differs; then
// every cell that still differs written, left to right; with `erase`, those
// behind the model's last glyph on the row erased at once instead.
TerminalDisplay::Plan TerminalDisplay::plan(int row, const std::uint8_t* shown, int shift,
                                            bool erase, bool cursorAtTheEnd) const {
    const std::uint8_t* wanted = wantedRow(row);
    Plan p{row, {}, terminal_, {}};
    std::copy(shown, shown + width_, p.shown.begin());
    int first = 0;
    while (first < width_ && p.shown[first] == wanted[first]) ++first;
    if (shift != 0) {
        planMove(p, first, true, cursorAtTheEnd);
        p.bytes += movement(shift > 0 ? shift : -shift, shift > 0 ? '@' : 'P');
        const auto at = p.shown.begin() + first;
        const auto end = p.shown.begin() + width_;
        if (shift > 0) {
            std::copy_backward(at, end - shift, end);
            std::fill(at, at + shift, kBlank);
        } else {
            std::copy(at - shift, end, at);
            std::fill(end + shift, end, kBlank);
        }
    }
    // With `erase`, from the first cell that differs, or from behind the
    // model's last glyph on the row when that comes later.
    int end = width_;
    if (erase) {
        while (end > first && wanted[end - 1] == kBlank) --end;
    }
    for (int column = first; column < end; ++column) {
        if (p.shown[column] == wanted[column]) continue;
        planMove(p, column, true, cursorAtTheEnd);
        appendCp437Glyph(p.bytes, wanted[column]);
        p.shown[column] = wanted[column];
        p.terminal.column = column + 1 < width_ ? column + 1 : kUnknownColumn;
    }
    if (erase && !allBlank(p.shown.data() + end, p.shown.data() + width_)) {
        planMove(p, end, true, cursorAtTheEnd);
        // ED when nothing below is left to show: it takes those rows too.
        p.erasesBelow = rowsBelowAreBlank(row) &&
                        !allBlank(shown_.data() + row * width_, shown_.data() + shown_.size());
        p.bytes += p.erasesBelow ? kEraseScreen : kEraseRow;
        std::fill(p.shown.begin() + end, p.shown.begin() + width_, kBlank);
    }
    return p;
}

void TerminalDisplay::showRow(int row, bool cursorAtTheEnd) {
    std::uint8_t* shown = shownRow(row);
    const std::uint8_t* wanted = wantedRow(row);
    int first = 0;
    while (first < width_ && shown[first] == wanted[first]) ++first;
    if (first == width_) return;
    // When the burst ends at the model's cursor after this row, a plan also
    // pays for the move there from where it leaves the terminal.
    const bool movesOnToTheCursor = cursorAtTheEnd && row == lastChanged_;
    const auto cost = [&](const Plan& p) {
        std::size_t bytes = p.cost();
        if (movesOnToTheCursor) {
            Terminal terminal = p.terminal;
            std::string move;
            appendRowMove(move, terminal, cursorRow_, cursorColumn_ == 0);
            appendColumnMove(move, terminal, cursorColumn_,
                             cursorRow_ == row ? p.shown.data() : shownRow(cursorRow_));
            bytes += move.size();
        }
        return bytes;
    };
    Plan best = plan(row, shown, 0, false, cursorAtTheEnd);
    std::size_t bestCost = cost(best);
    const auto consider = [&](Plan&& other) {
        const std::size_t otherCost = cost(other);
        if (otherCost < bestCost) {
            best = std::move(other);
            bestCost = otherCost;
        }
    };
    consider(plan(row, shown, 0, true, cursorAtTheEnd));
    // Shifting pays where the terminal shows a tail that moved; ICH only
    // where the cells it pushes past the row's end are blanks.
    if (!allBlank(shown + first, shown + width_)) {
        for (int count = 1; count <= kMostShifted && first + count <= width_; ++count) {
            for (const bool erase : {false, true}) {
                consider(plan(row, shown, -count, erase, cursorAtTheEnd));
                if (allBlank(shown + width_ - count, shown + width_)) {
                    consider(plan(row, shown, count, erase, cursorAtTheEnd));
                }
            }
        }
    }
    out_ += best.bytes;
    terminal_ = best.terminal;
    std::copy(best.shown.begin(), best.shown.begin() + width_, shown);
    if (best.erasesBelow) std::fill(shown + width_, shown_.data() + shown_.size(), kBlank);
}

void TerminalDisplay::showChanges(bool cursorAtTheEnd) {
    for (int row = firstChanged_; row <= lastChanged_; ++row) showRow(row, cursorAtTheEnd);
    firstChanged_ = kTextRows + 1;
    lastChanged_ = 0;
}

void TerminalDisplay::bell() { out_ += kBell; }

// The terminal has one sound; the two-pitch tone becomes its bell.
void TerminalDisplay::refusalTone() { out_ += kBell; }

// An entry needs nothing of its own: its echo arrives as cells and its key
// waits as cursor positions.
void TerminalDisplay::beginEntry(int, int) {}
void TerminalDisplay::endEntry() {}

void TerminalDisplay::awaitKey(CursorShape shape) {
    if (cutColumns_ != 0) {
        awaiting_ = shape;
        drawCut();
        return;
    }
    showChanges(true);
    moveTo(cursorRow_, cursorColumn_);
    if (shapeSent_ != shape) {
        out_ += shape == CursorShape::Block ? kBlockCursor : kUnderlineCursor;
        shapeSent_ = shape;
    }
    if (!terminal_.cursorShown) {
        out_ += kShowCursor;
        terminal_.cursorShown = true;
    }
    awaiting_ = shape;
    flush();
}

void TerminalDisplay::keyArrived() { awaiting_.reset(); }

// The terminal's own cursor, visible, comes back with its settings when the
// session leaves raw mode right after (RawMode::leave), on this way out as on
// every other; it is not sent twice. The cursor ends where the model's does,
// below the last output.
void TerminalDisplay::finish() {
    if (cutColumns_ != 0) {
        drawCut();
        return;
    }
    showChanges(true);
    moveTo(cursorRow_, cursorColumn_);
    flush();
}

int TerminalDisplay::lowestRowInUse() const {
    for (int row = kTextRows; row > terminal_.row; --row) {
        const std::uint8_t* cells = wantedRow(row);
        if (!allBlank(cells, cells + width_)) return row;
    }
    return terminal_.row;
}

void TerminalDisplay::park() {
    if (cutColumns_ != 0) {
        const std::optional<CursorShape> awaiting = awaiting_;
        awaiting_.reset();
        drawCut();
        awaiting_ = awaiting;
        out_ += cursorTo(lowestRowInUse() - 1, 0);
    } else {
        showChanges(false);
        appendRowMove(out_, terminal_, lowestRowInUse(), false);
    }
    out_ += kLineAdvance;
    flush();
    // Where the cursor now stands is no longer known; redraw() starts afresh.
    shapeSent_.reset();
    terminal_.cursorShown = true;
}

void TerminalDisplay::resize(int columns) {
    cutColumns_ = columns > 0 && columns < kNarrowestRow ? columns : 0;
    redraw();
}

void TerminalDisplay::drawAfresh(int columns) {
    out_ += kClearScreen;
    out_ += kHideCursor;
    terminal_ = Terminal{};
    const int last = std::max(cursorRow_, lowestRowInUse());
    for (int row = 1; row <= last; ++row) {
        if (row > 1) out_ += kLineAdvance;
        const std::uint8_t* cells = wantedRow(row);
        int end = columns;
        while (end > 0 && cells[end - 1] == kBlank) --end;
        appendCp437Glyphs(out_, {cells, static_cast<std::size_t>(end)});
        terminal_.row = row;
        terminal_.column = end < width_ ? end : kUnknownColumn;
    }
    shown_ = wanted_;
    firstChanged_ = kTextRows + 1;
    lastChanged_ = 0;
}

void TerminalDisplay::drawCut() {
    drawAfresh(std::min(width_, cutColumns_));
    // Everything is drawn again at the next burst; the model's cursor is all
    // that is known of the terminal's.
    terminal_ = Terminal{cursorRow_, cursorColumn_, false};
    if (cursorColumn_ < cutColumns_) out_ += cursorTo(cursorRow_ - 1, cursorColumn_);
    if (awaiting_ && cursorColumn_ < cutColumns_) {
        if (shapeSent_ != *awaiting_) {
            out_ += *awaiting_ == CursorShape::Block ? kBlockCursor : kUnderlineCursor;
            shapeSent_ = *awaiting_;
        }
        out_ += kShowCursor;
        terminal_.cursorShown = true;
    }
    flush();
}

void TerminalDisplay::redraw() {
    // Whoever had the terminal meanwhile may have changed the cursor's shape.
    shapeSent_.reset();
    if (cutColumns_ != 0) {
        drawCut();
        return;
    }
    drawAfresh(width_);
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
