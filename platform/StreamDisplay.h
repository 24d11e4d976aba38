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
#include <string>
#include <vector>

#include "console/Display.h"
#include "platform/ByteSink.h"

namespace lifeexp {

class StreamDisplay final : public Display {
public:
    explicit StreamDisplay(ByteSink& sink, int width = 80) : sink_(sink), width_(width) {}

    int width() const override { return width_; }
    void clear() override {}
    void writeCell(int row, int column, std::uint8_t code) override;
    void advanceLine(int row) override;
    void moveCursor(int row, int column) override;
    void bell() override {}
    void refusalTone() override {}
    void beginEntry(int row, int column) override;
    void endEntry() override;
    void awaitKey(CursorShape) override { flush(); }
    void keyArrived() override {}
    void finish() override;

private:
    // One row that the open entry has reached: its cells from `firstColumn`
    // up to the furthest one written.
    struct EntryRow {
        int firstColumn = 0;
        std::vector<std::uint8_t> cells;
    };

    void reachEntryRow(int row);
    void writeEntryRows();
    void flush();

    ByteSink& sink_;
    const int width_;
    std::string pending_;  // bytes not yet handed to the sink
    bool inEntry_ = false;
    int entryTopRow_ = 0;     // the model row of entryRows_[0]; moves up as the area scrolls
    int entryCursorRow_ = 0;  // the model row of the cursor during the entry
    std::vector<EntryRow> entryRows_;
};

}  // namespace lifeexp
