// The row model shown on a terminal. The model decides every cell and every
// line advance; this display only turns them into the fewest bytes. It keeps
// what the terminal shows beside what the model has written, and brings the
// terminal up to the model in bursts: when a key is awaited, before a scroll,
// and at the end. Each row that differs is brought up to date the cheapest
// of a few ways, counted in bytes: writing the cells that differ; deleting
// (DCH) or inserting (ICH) a few cells first where the row's tail moved
// left or right, which the terminal then shifts itself; and erasing the rest
// of the row (EL), or of the screen (ED) when nothing below it is left. A
// cell that already shows its glyph is not sent again; ICH is used only
// where the cells it pushes past the row's end are blanks, as on a terminal
// wider than the row they would otherwise show beyond it.
//
// The cursor moves relatively (the run stays in the terminal's scrollback,
// and a terminal taller than the text area works the same), by the shortest
// of BS, CR, LF, the cursor moves and writing again glyphs the terminal
// already shows; and every scroll is a CR LF on the bottom row, so that the
// terminal scrolls where the model scrolls. A line advance below the bottom
// row is only a move of the cursor: down to a row start it goes out as CR
// and line feeds where output follows.
//
// Output is collected and sent with one write() when a key is awaited and at
// the end. The cursor is visible while a key is awaited (an underline, or a
// block in insert mode). A burst that moves the cursor to draw anywhere but
// where the burst leaves it is sent with the cursor hidden, so that it never
// shows jumping over the screen; echo, printed lines and edits at the cursor,
// which it follows anyway, go out without hiding it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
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
    void writeCells(int row, int column, std::span<const std::uint8_t> codes) override;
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
    // The terminal is now `columns` wide (0 when that cannot be read), and is
    // drawn again. Narrower than 40 columns, where the terminal would wrap
    // rows into the cells of the rows below and every relative move would go
    // astray, each row is shown cut at the terminal's edge, the whole text
    // area at every key wait, until the terminal is as wide again: no cell
    // shows anything but the model's cell in its place. The cursor shows
    // only where it falls within the cut.
    void resize(int columns);

private:
    static constexpr int kUnknownColumn = -1;

    // Where the terminal's cursor stands once the bytes built so far are
    // sent, in the model's rows and columns; the column is unknown after the
    // last column (the terminal may hold a pending wrap there, or stand past
    // the model's width). And whether the cursor shows.
    struct Terminal {
        int row = 1;
        int column = 0;
        bool cursorShown = false;
    };

    // One way of bringing a row up to date, built aside: its bytes, where it
    // leaves the terminal, and what the row then shows.
    struct Plan;

    // The cheapest moves of `terminal` to `row` (keeping the column, or to
    // column 0 when `toRowStart`), and then to `column` on its row, which
    // shows `cells`; appended to `out`.
    static void appendRowMove(std::string& out, Terminal& terminal, int row, bool toRowStart);
    static void appendColumnMove(std::string& out, Terminal& terminal, int column,
                                 const std::uint8_t* cells);

    std::uint8_t* shownRow(int row);
    std::uint8_t* wantedRow(int row);
    const std::uint8_t* wantedRow(int row) const;
    void markChanged(int row);

    // Brings every row that changed up to the model. `cursorAtTheEnd`: the
    // burst ends with the cursor at the model's (a key wait), so that a move
    // there to draw needs no hiding.
    void showChanges(bool cursorAtTheEnd);
    void showRow(int row, bool cursorAtTheEnd);
    Plan plan(int row, const std::uint8_t* shown, int shift, bool erase, bool cursorAtTheEnd) const;
    void planMove(Plan& plan, int column, bool toDraw, bool cursorAtTheEnd) const;
    // Moves the terminal's cursor to (row, column) without drawing there.
    void moveTo(int row, int column);
    void hide();
    bool rowsBelowAreBlank(int row) const;
    void flush();
    int lowestRowInUse() const;
    // The text area on a cleared screen, each row cut to `columns`; what the
    // terminal shows is then the model's.
    void drawAfresh(int columns);
    // The text area on a cleared screen, each row cut to cutColumns_, the
    // cursor at the model's where it falls within the cut (hidden else),
    // shown for the key being awaited; sent.
    void drawCut();

    ByteSink& sink_;
    const int width_;
    std::string out_;                   // the burst being built
    std::vector<std::uint8_t> shown_;   // what the terminal shows, row 1 first
    std::vector<std::uint8_t> wanted_;  // what the model has written, row 1 first
    // The rows in which the two may differ: firstChanged_ to lastChanged_.
    int firstChanged_ = kTextRows + 1;
    int lastChanged_ = 0;
    Terminal terminal_;
    // Where the model's cursor stands, as the model last moved it; the
    // terminal's cursor follows when a burst is sent.
    int cursorRow_ = 1;
    int cursorColumn_ = 0;
    std::optional<CursorShape> shapeSent_;
    // The shape of the key wait in progress, to set the cursor again after a redraw.
    std::optional<CursorShape> awaiting_;
    // While the terminal is narrower than any row (resize): the columns each
    // row is cut to; 0 while the rows fit.
    int cutColumns_ = 0;
};

}  // namespace lifeexp
