// Random Display calls, as the contract allows them, through the terminal
// display onto a VT screen that follows xterm (the last column's pending wrap
// included): after every key wait the VT's cells and cursor must be the row
// model's, and at the end its cells. The first bytes choose the row width,
// the VT's size (as wide or wider, as tall or taller than the text area).
// Among the calls are edits as the line editor makes them, a row's tail
// moved left or right from the cursor and written again as one run, which
// the display may send as the terminal's own insert and delete. At times the
// terminal is resized at a key wait, below 40 columns or back to the width.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/Display.h"
#include "support/TerminalOnVt.h"

namespace {

using namespace lifeexp;
using testing::TerminalOnVt;

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return next_ == size_; }
    std::uint8_t next() { return empty() ? 0 : data_[next_++]; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
};

void require(const TerminalOnVt& terminal, const char* when) {
    const std::string difference = terminal.difference();
    if (difference.empty()) return;
    std::fprintf(stderr, "%s: %s\n", when, difference.c_str());
    std::abort();
}

// A cell at the cursor, with the advance that follows the last column.
void writeAtTheCursor(TerminalOnVt& terminal, std::uint8_t code) {
    const auto [row, column] = terminal.model().cursor();
    terminal.writeCell(row, column, code);
    if (column + 1 == terminal.width()) terminal.advanceLine(row);
}

// The cells of the cursor's row from the cursor on, moved `shift` cells to
// the right (new glyphs coming in at the cursor) or to the left (blanks
// coming in at the row's end), written as one run.
void shiftTheTail(TerminalOnVt& terminal, Bytes& bytes) {
    const auto [row, column] = terminal.model().cursor();
    const int shift = bytes.next() % 7 - 3;
    std::string tail = terminal.model().row(row).substr(static_cast<std::size_t>(column));
    const std::size_t room = tail.size();
    if (shift > 0) {
        tail.insert(0, static_cast<std::size_t>(shift), static_cast<char>('a' + bytes.next() % 26));
    } else {
        tail.erase(0, static_cast<std::size_t>(-shift));
    }
    tail.resize(room, ' ');
    terminal.writeCells(row, column,
                        {reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size()});
    terminal.advanceLine(row);  // the run reached the last column
}

void oneCall(TerminalOnVt& terminal, Bytes& bytes) {
    const int width = terminal.width();
    const auto [row, column] = terminal.model().cursor();
    const std::uint8_t choice = bytes.next();
    switch (choice % 9) {
        case 0:
        case 1: {
            // A run of cells: mostly letters and blanks, any code at times.
            const int count = choice / 8 % 8 + 1;
            for (int i = 0; i < count; ++i) {
                const std::uint8_t code = bytes.next();
                writeAtTheCursor(terminal, code % 4 == 0 ? code : ' ' + code % 3 * 32 + code % 26);
            }
            return;
        }
        case 2:
            terminal.advanceLine(row);
            return;
        case 3: {
            // Near the cursor mostly, as an entry moves it; anywhere at times.
            const int step = bytes.next();
            if (choice & 8) {
                terminal.moveCursor(step % kTextRows + 1, bytes.next() % width);
            } else {
                const int to =
                    std::clamp((row - 1) * width + column + step % 9 - 4, 0, kTextRows * width - 1);
                terminal.moveCursor(to / width + 1, to % width);
            }
            return;
        }
        case 4:
        case 5:
            terminal.awaitKey(choice & 8 ? CursorShape::Block : CursorShape::Underline);
            require(terminal, "at a key wait");
            if ((choice & 0x70) == 0x70) {
                // Resized meanwhile: below 40 columns, or at least the width.
                const int columns = bytes.next() % 2 == 0 ? 1 + bytes.next() % 39 : width;
                terminal.resize(columns);
                require(terminal, "after a resize");
            }
            terminal.keyArrived();
            return;
        case 6:
            if (choice & 8) {
                terminal.bell();
            } else {
                terminal.refusalTone();
            }
            return;
        case 7:
            if (choice & 8) {
                terminal.beginEntry(row, column);
            } else {
                terminal.endEntry();
            }
            return;
        default:
            shiftTheTail(terminal, bytes);
            return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    const int width = bytes.next() & 1 ? 40 : 80;
    const int vtColumns = width + bytes.next() % 3 * 10;
    const int vtRows = kTextRows + bytes.next() % 3 * 3;
    TerminalOnVt terminal(width, vtColumns, vtRows);
    terminal.clear();
    while (!bytes.empty()) oneCall(terminal, bytes);
    terminal.finish();
    require(terminal, "at the end");
    return 0;
}
