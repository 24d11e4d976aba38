// What the row model (console/Screen.h) writes to. The model decides every
// cell, every cursor position and every line advance; a Display only shows
// them: a terminal with cursor movement, or a plain stream of rows.
//
// The text area is rows 1 to kTextRows; columns are counted from 0 (C in the
// row model) up to width() − 1. Cells hold codes of the screen's 8-bit
// character set (code page 437), always shown as glyphs; nothing else of the
// screen (row 25, attributes) is ever written.
//
// The cursor. The display is told of every change of the model's cursor, so
// that it always knows where the cursor stands without a model of its own:
//   clear()                    the cursor to (1, 0);
//   writeCell(row, column, …)  written at the cursor, which stands at (row,
//                              column); the cursor moves on to column + 1,
//                              and after the last column advanceLine(row)
//                              follows at once;
//   advanceLine(row)           from row `row` to column 0 of the next row; on
//                              row kTextRows a scroll instead, the cursor
//                              staying on row kTextRows;
//   moveCursor(row, column)    the cursor alone moves; nothing is written.
// Nothing else moves it. A display may act on a cursor move at once, or only
// record it and act at the next output at the cursor or the next key wait.
// A line advance below row kTextRows writes no cell and is such a move too:
// followed by a move elsewhere it needs no output of its own. A scroll always
// changes what is shown.
//
// Outside a line entry the cursor only moves by writing and advancing, so the
// cells come in order and a plain stream of rows can show them as they come.
// Inside an entry (beginEntry to endEntry) the cursor moves back and forth
// over the entry's own cells, from its start on; the start moves up one row
// with every scroll.
//
// Output may be held back and shown in bursts, but everything written is
// shown by the time awaitKey() or finish() returns.
#pragma once

#include <cstdint>
#include <span>

namespace lifeexp {

// The rows of the text area: 1 to kTextRows. It scrolls on the bottom row.
inline constexpr int kTextRows = 24;

enum class CursorShape { Underline, Block };

class Display {
public:
    virtual ~Display() = default;

    // The row width chosen at start-up: 80, or 40 on a narrow display. It
    // never changes.
    virtual int width() const = 0;

    // Start-up: a blank text area, the cursor at row 1, column 0.
    virtual void clear() = 0;

    // The cell at (row, column), where the cursor stands, now shows `code`.
    virtual void writeCell(int row, int column, std::uint8_t code) = 0;

    // A run of cells on one row: the cells from (row, column), where the
    // cursor stands, on show `codes`, as writeCell for each in turn would
    // have them; the run ends in the last column at the latest. The default
    // is writeCell for each.
    virtual void writeCells(int row, int column, std::span<const std::uint8_t> codes);

    // A line advance from row `row` (see the cursor above). On row kTextRows
    // the text area scrolls up by one row: row 1 is lost, the new bottom row
    // is blank.
    virtual void advanceLine(int row) = 0;

    // The cursor moves to (row, column) of the text area without writing.
    virtual void moveCursor(int row, int column) = 0;

    virtual void bell() = 0;
    virtual void refusalTone() = 0;

    // A line entry begins at the cursor, which stands at (row, column) / has
    // ended, with the cursor behind its last character.
    virtual void beginEntry(int row, int column) = 0;
    virtual void endEntry() = 0;

    // A key is about to be awaited: show everything written so far and the
    // cursor where it stands, in the given shape.
    virtual void awaitKey(CursorShape shape) = 0;
    // The awaited key has arrived: the cursor is hidden again while it is handled.
    virtual void keyArrived() = 0;

    // The run is ending: show everything written so far; leave the display's
    // cursor normal and visible. Nothing is written after it.
    virtual void finish() = 0;
};

}  // namespace lifeexp
