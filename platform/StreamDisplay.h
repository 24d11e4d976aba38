// The screen as a plain stream of rows: every cell the row model writes, as
// the UTF-8 form of its code page 437 glyph, and "\n" for every line advance;
// no escape sequences, no bell, no clearing. Rows are 80 wide, or 40 when
// the run asks for that width.
//
// Outside a line entry cells arrive in order at the cursor and are appended;
// cursor moves need nothing. A line entry moves back and forth over its rows,
// which a stream cannot, so its rows are kept and written when the entry
// ends, as they stand then: each up to the furthest cell written on it during
// the entry, one "\n" between two rows, down to the row on which the line
// ends (where the cursor stands at the end). Rows below it that the entry
// reached hold only blanks by then (a line that wrapped and was shortened
// again); they are not written, and the output after the entry goes on over
// them, as on a screen.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/Display.h"
#include "platform/ByteSink.h"

namespace lifeexp {

class StreamDisplay final : public Display {
public:
    explicit StreamDisplay(ByteSink& sink, int width = 80);

    int width() const override { return width_; }
    void clear() override {}
    void writeCell(int row, int column, std::uint8_t code) override;
    void writeCells(int row, int column, std::span<const std::uint8_t> codes) override;
    void advanceLine(int row) override;
    void moveCursor(int row, int column) override;
    void bell() override {}
    void refusalTone() override {}
    void beginEntry(int row, int column) override;
    void endEntry() override;
    void awaitKey(CursorShape) override {
        if (!heldAtKeyWaits_) flush();
    }
    void keyArrived() override {}
    void finish() override;

    // From now on a key wait shows nothing by itself: the output waits for
    // showHeld(), which the key source calls just before it waits for input
    // that has not come (and for the flush threshold, and the end). A reader
    // that waits for a prompt sees it, as the program then waits too; input
    // sent ahead is answered in few writes.
    void holdAtKeyWaits() { heldAtKeyWaits_ = true; }
    void showHeld() { flush(); }

private:
    // One row that the open entry has reached: its cells (a row's width of
    // them) from `firstColumn` up to the furthest one written, `end` just
    // behind it. Only the cells before `end` hold codes of this entry.
    struct EntryRow {
        int firstColumn = 0;
        int end = 0;
        std::vector<std::uint8_t> cells;
    };

    void writeEntryCells(int row, int column, std::span<const std::uint8_t> codes);
    void reachEntryRow(int row);
    // Appends the output of a call outside an entry, and hands the bytes to
    // the sink once they pass the threshold.
    void appendGlyphs(std::span<const std::uint8_t> codes);
    void flush();

    ByteSink& sink_;
    const int width_;
    std::string pending_;  // bytes not yet handed to the sink
    bool heldAtKeyWaits_ = false;
    bool inEntry_ = false;
    int entryTopRow_ = 0;     // the model row of entryRows_[0]; moves up as the area scrolls
    int entryCursorRow_ = 0;  // the model row of the cursor during the entry
    // The rows reached, entryRows_[0] to entryRows_[entryRowCount_ − 1]; kept
    // from entry to entry, so that an entry's rows are at hand without being
    // made anew for each answer.
    std::vector<EntryRow> entryRows_;
    std::size_t entryRowCount_ = 0;
};

}  // namespace lifeexp
