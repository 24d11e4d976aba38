// The row model shown on a terminal. The model decides every cell and every
// line advance; this display only turns them into the fewest bytes: a cell
// that already shows its code is not sent again, the cursor moves relatively
// (the run stays in the terminal's scrollback, and a terminal taller than the
// text area works the same), and every line advance is a CR LF so that the
// terminal scrolls where the model scrolls.
//
// The model's cursor moves are recorded, and the terminal's cursor follows
// only when it must: to draw a cell that changes, or to show the cursor at a
// key wait. A line advance below the bottom row is such a move too; it goes
// out as CR LF once a cell is written where it leads or a key is awaited
// there, and not at all when the cursor is moved elsewhere first (a redraw
// that ends in the last column and goes back).
//
// Output is collected and sent with one write() when a key is awaited and at
// the end. The cursor is visible while a key is awaited (an underline, or a
// block in insert mode); it is hidden before a burst draws anywhere but at the
// cursor, so that it never shows jumping over the screen, while plain echo
// and printed lines, which the cursor follows anyway, go out without it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/Display.h"
#include "platform/ByteSink.h"

namespace lifeexp {

class TerminalDisplay final : public Display {
public:
    // `width` is the model's row width, 80 or 40; the terminal is at least as wide.
    TerminalDisplay(ByteSink& sink, int width);

    int width() const override { return width_; }
    void clear() override;
    void writeCell(int row, int column, std::uint8_t code) override;
    void advanceLine(int row) override;
    void moveCursor(int row, int column) override;
    void bell() override;
    void refusalTone() override;
    void beginEntry(int row, int column) override;
    void endEntry() override;
    void awaitKey(CursorShape shape) override;
    void keyArrived() override;
    void finish() override;

    // Before the terminal is handed to someone else (job control, the end by
    // a signal): the cursor goes to a fresh row below everything shown, and
    // all output is sent.
    void park();
    // After it is back: the text area drawn again on a cleared screen, as the
    // model has it, and the cursor as for the key being awaited.
    void redraw();

private:
    static constexpr int kUnknownColumn = -1;

    std::uint8_t& cell(int row, int column);
    // Sends the line advances that brought the cursor where it stands.
    void sendAdvances();
    // Moves the terminal's cursor. `toDraw` when a cell is to be written
    // there (the cursor is hidden first unless it is already there).
    void moveTo(int row, int column, bool toDraw);
    void moveToRow(int row);  // keeps the column
    void moveToColumn(int column);
    void hideForDrawing();
    void flush();
    int lowestRowInUse() const;

    ByteSink& sink_;
    const int width_;
    std::string out_;                  // the burst being built
    std::vector<std::uint8_t> cells_;  // what the terminal shows, row 1 first
    // Where the terminal's cursor stands, in the model's rows and columns;
    // the column is unknown after the last column (the terminal may hold a
    // pending wrap there, or stand past the model's width).
    int row_ = 1;
    int column_ = 0;
    // Where the model's cursor stands, as the model last moved it; the
    // terminal's cursor follows when output is due there.
    int cursorRow_ = 1;
    int cursorColumn_ = 0;
    // While the line advances that brought the cursor there are not sent:
    // the row they started from (they go out as CR LFs from there); else 0.
    int unsentAdvancesFrom_ = 0;
    bool cursorShown_ = false;
    std::optional<CursorShape> shapeSent_;
    // The shape of the key wait in progress, to set the cursor again after a redraw.
    std::optional<CursorShape> awaiting_;
};

}  // namespace lifeexp
