#include "platform/StreamDisplay.h"

#include "console/Blanks.h"
#include "platform/Cp437.h"

namespace lifeexp {
namespace {

// Output between key waits is small (a few rows); this only bounds the
// buffer of a flow that prints a great deal without asking.
constexpr std::size_t kFlushThreshold = 1 << 16;

}  // namespace

void StreamDisplay::writeCell(int row, int column, std::uint8_t code) {
    if (!inEntry_) {
        appendCp437Glyph(pending_, code);
        if (pending_.size() >= kFlushThreshold) flush();
        return;
    }
    // Rows above the entry were written out before it began and a stream
    // cannot go back to them; the row model never writes there.
    if (row < entryTopRow_) return;
    reachEntryRow(row);
    entryCursorRow_ = row;
    EntryRow& entryRow = entryRows_[static_cast<std::size_t>(row - entryTopRow_)];
    const int offset = column - entryRow.firstColumn;
    if (offset < 0) return;
    if (offset >= static_cast<int>(entryRow.cells.size())) {
        entryRow.cells.resize(static_cast<std::size_t>(offset) + 1, kBlank);
    }
    entryRow.cells[static_cast<std::size_t>(offset)] = code;
}

void StreamDisplay::advanceLine(int row) {
    if (!inEntry_) {
        pending_.push_back('\n');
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
    if (entryRows_.size() < needed) entryRows_.resize(needed);
}

void StreamDisplay::beginEntry(int row, int column) {
    inEntry_ = true;
    entryTopRow_ = row;
    entryCursorRow_ = row;
    entryRows_.assign(1, EntryRow{column, {}});
}

void StreamDisplay::endEntry() {
    writeEntryRows();
    inEntry_ = false;
    entryRows_.clear();
}

void StreamDisplay::finish() {
    // A run that ends inside an entry still shows what was typed.
    if (inEntry_) endEntry();
    flush();
}

void StreamDisplay::writeEntryRows() {
    const auto rows = static_cast<std::size_t>(entryCursorRow_ - entryTopRow_) + 1;
    for (std::size_t i = 0; i < rows; ++i) {
        if (i > 0) pending_.push_back('\n');
        for (std::uint8_t code : entryRows_[i].cells) appendCp437Glyph(pending_, code);
    }
}

void StreamDisplay::flush() {
    if (pending_.empty()) return;
    // Emptied first: after a failed write nothing is sent again.
    std::string bytes;
    bytes.swap(pending_);
    sink_.write(bytes);
}

}  // namespace lifeexp
