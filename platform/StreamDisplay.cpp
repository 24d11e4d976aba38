#include "platform/StreamDisplay.h"

#include <algorithm>
#include <cstring>

#include "console/AsciiWords.h"
#include "console/Blanks.h"
#include "console/ShortCopy.h"
#include "platform/Cp437.h"

namespace lifeexp {
namespace {

// Output between key waits is small (a few rows); this only bounds the
// buffer of a flow that prints a great deal without asking.
constexpr std::size_t kFlushThreshold = 1 << 16;

// An entry's rows are written a word at a time; the cells of its last row
// are followed by kWordBytes − 1 more, so that a word read from any of its
// cells stays in entryCells_.
constexpr std::size_t kWordBytes = 8;

}  // namespace

// Room for what it holds before a flush: the threshold, and what one call
// appends beyond it (a row's glyphs of up to 3 bytes, or an entry's rows).
// The first row of an entry is always at hand.
StreamDisplay::StreamDisplay(ByteSink& sink, int width)
    : sink_(sink),
      width_(width),
      pending_(kFlushThreshold + 4096),
      entryRows_(1),
      entryCells_(static_cast<std::size_t>(width) + kWordBytes - 1, kBlank) {}

inline void StreamDisplay::writeEntryCells(int row, int column,
                                           std::span<const std::uint8_t> codes) {
    EntryRow& firstRow = entryRows_[0];
    if (row == entryTopRow_ && column == firstRow.end) {
        // Typing at the end of a line that has not wrapped, the common case.
        firstRow.end += static_cast<int>(codes.size());
        copyShort(entryCells(0) + column, codes.data(), codes.size());
        return;
    }
    writeEntryCellsElsewhere(row, column, codes);
}

void StreamDisplay::writeEntryCellsElsewhere(int row, int column,
                                             std::span<const std::uint8_t> codes) {
    // Rows above the entry were written out before it began and a stream
    // cannot go back to them; the row model never writes there, nor before
    // the entry's start on its first row.
    if (row < entryTopRow_) return;
    const auto index = static_cast<std::size_t>(row - entryTopRow_);
    if (index >= entryRowCount_) reachEntryRow(row);
    EntryRow& entryRow = entryRows_[index];
    if (column < entryRow.firstColumn) {
        const auto before = static_cast<std::size_t>(entryRow.firstColumn - column);
        if (before >= codes.size()) return;
        codes = codes.subspan(before);
        column = entryRow.firstColumn;
    }
    std::uint8_t* const cells = entryCells(index);
    // Typing at the end of the line, the common case, leaves no gap.
    if (column > entryRow.end) std::fill(cells + entryRow.end, cells + column, kBlank);
    if (codes.size() == 1) {
        cells[column] = codes[0];  // a character typed alone, without a call
    } else {
        std::copy(codes.begin(), codes.end(), cells + column);
    }
    entryRow.end = std::max(entryRow.end, column + static_cast<int>(codes.size()));
}

void StreamDisplay::writeCell(int row, int column, std::uint8_t code) {
    if (inEntry_) {
        writeEntryCells(row, column, {&code, 1});
        return;
    }
    pending_.extend(putCp437Glyph(pending_.room(cp437GlyphsRoom(1)), code));
    if (pending_.size() >= kFlushThreshold) flush();
}

void StreamDisplay::writeCells(int row, int column, std::span<const std::uint8_t> codes) {
    if (inEntry_) {
        writeEntryCells(row, column, codes);
        return;
    }
    char* const out = pending_.room(cp437GlyphsRoom(codes.size()));
    // One code (a one-character item) without the loop.
    pending_.extend(codes.size() == 1 ? putCp437Glyph(out, codes[0]) : putCp437Glyphs(out, codes));
    if (pending_.size() >= kFlushThreshold) flush();
}

void StreamDisplay::writeAsciiCells(int row, int column, std::span<const std::uint8_t> codes) {
    if (inEntry_) {
        writeEntryCells(row, column, codes);
        return;
    }
    // Each code is its own UTF-8 form. A text of a prompt's length where the
    // buffer has room for it is copied here with nothing to keep across a
    // call; any other by appendAscii.
    if (codes.size() > kShortCopyMax || !pending_.fits(codes.size())) {
        appendAscii(codes);
        return;
    }
    char* const out = pending_.end();
    copyShort(out, codes.data(), codes.size());
    pending_.extend(out + codes.size());
    if (pending_.size() >= kFlushThreshold) flush();
}

void StreamDisplay::appendAscii(std::span<const std::uint8_t> codes) {
    char* const out = pending_.room(codes.size());
    std::memcpy(out, codes.data(), codes.size());
    pending_.extend(out + codes.size());
    if (pending_.size() >= kFlushThreshold) flush();
}

void StreamDisplay::advanceLine(int row) {
    if (!inEntry_) {
        pending_.push('\n');
        return;
    }
    // On the bottom row the entry's rows move up with the text area and the
    // cursor stays; elsewhere it moves down. The row below may already be one
    // of the entry's when the cursor had gone back up.
    if (row == kTextRows) {
        --entryTopRow_;
        entryCursorRow_ = kTextRows;
    } else {
        entryCursorRow_ = row + 1;
    }
    reachEntryRow(entryCursorRow_);
}

void StreamDisplay::moveCursor(int row, int) {
    if (inEntry_) entryCursorRow_ = row;
}

void StreamDisplay::reachEntryRow(int row) {
    const auto needed = static_cast<std::size_t>(row - entryTopRow_) + 1;
    if (entryRows_.size() < needed) {
        entryRows_.resize(needed);
        entryCells_.resize(needed * static_cast<std::size_t>(width_) + kWordBytes - 1, kBlank);
    }
    for (; entryRowCount_ < needed; ++entryRowCount_) entryRows_[entryRowCount_] = EntryRow{};
}

void StreamDisplay::beginEntry(int row, int column) {
    inEntry_ = true;
    entryTopRow_ = row;
    entryCursorRow_ = row;
    entryRowCount_ = 1;
    entryRows_[0] = EntryRow{column, column};
}

inline std::size_t StreamDisplay::entryRowRoom() const {
    return cp437GlyphsRoom(static_cast<std::size_t>(width_)) + kWordBytes;
}

inline void StreamDisplay::writeEntryRow(std::size_t index) {
    const EntryRow& entryRow = entryRows_[index];
    const std::uint8_t* const cells = entryCells(index) + entryRow.firstColumn;
    const auto size = static_cast<std::size_t>(entryRow.end - entryRow.firstColumn);
    char* const out = pending_.end();
    // Printable ASCII, what is typed nearly always, is its own UTF-8 form: a
    // word at a time, the last read over the row's end (whatever the cells
    // there hold, only the row's own are kept). From the first other word on
    // by the table.
    std::size_t done = 0;
    for (; done < size; done += kWordBytes) {
        std::uint64_t word;
        std::memcpy(&word, cells + done, sizeof word);
        if (!allPrintableAscii(word)) {
            writeEntryGlyphs(out + done, {cells + done, size - done});
            return;
        }
        std::memcpy(out + done, &word, sizeof word);
    }
    pending_.extend(out + size);
}

void StreamDisplay::endEntry() {
    inEntry_ = false;
    entryRowCount_ = 0;
    // Most entries end on the row they began on, where the buffer has room
    // for it.
    if (entryCursorRow_ != entryTopRow_ || !pending_.fits(entryRowRoom())) {
        writeEntryRows();
        return;
    }
    writeEntryRow(0);
}

void StreamDisplay::finish() {
    // A run that ends inside an entry still shows what was typed.
    if (inEntry_) endEntry();
    flush();
}

void StreamDisplay::writeEntryGlyphs(char* out, std::span<const std::uint8_t> cells) {
    pending_.extend(putCp437Glyphs(out, cells));
}

void StreamDisplay::writeEntryRows() {
    const auto rows = static_cast<std::size_t>(entryCursorRow_ - entryTopRow_) + 1;
    for (std::size_t i = 0; i < rows; ++i) {
        if (i > 0) pending_.push('\n');
        pending_.room(entryRowRoom());
        writeEntryRow(i);
    }
}

void StreamDisplay::flush() {
    if (pending_.empty()) return;
    // Emptied also when the write fails (it throws): nothing is sent again.
    // The buffer keeps its room.
    struct Emptied {
        OutputBuffer& bytes;
        ~Emptied() { bytes.clear(); }
    } emptied{pending_};
    sink_.write(pending_.view());
}

}  // namespace lifeexp
