// What the screen model writes to. The row model (Screen) decides every cell
// and every line advance; a Display only shows them: a terminal with cursor
// movement, or a plain stream of rows.
//
// Positions are those of the model: rows 1 to 24 of the text area, columns
// counted from 0 (C in the row model) up to width() − 1. Cells hold codes of
// the screen's 8-bit character set (code page 437), always shown as glyphs.
#pragma once

#include <cstdint>

namespace lifeexp {

enum class CursorShape { Underline, Block };

class Display {
public:
    virtual ~Display() = default;

    // The row width chosen at start-up: 80, or 40 on a narrow display.
    virtual int width() const = 0;

    // Start-up: a blank text area, cursor at row 1, column 0.
    virtual void clear() = 0;

    // The cell at (row, column) now shows `code`.
    virtual void writeCell(int row, int column, std::uint8_t code) = 0;

    // The cursor went to column 0 of the next row; `scrolled` when the text
    // area scrolled up by one row instead (the cursor stays on row 24).
    virtual void advanceLine(bool scrolled) = 0;

    virtual void bell() = 0;
    virtual void refusalTone() = 0;

    // A line entry begins at (row, column) / has ended with the cursor behind
    // its last character. Everything the entry shows lies between the two.
    virtual void beginEntry(int row, int column) = 0;
    virtual void endEntry() = 0;

    // A key is about to be awaited with the cursor at (row, column) in the
    // given shape: show everything written so far and the cursor.
    virtual void awaitKey(int row, int column, CursorShape shape) = 0;
    // The awaited key has arrived: the cursor is hidden again while it is handled.
    virtual void keyArrived() = 0;

    // The run is ending: show everything written so far; leave the display's
    // cursor normal and visible.
    virtual void finish() = 0;
};

}  // namespace lifeexp
