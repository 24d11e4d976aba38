#include "platform/StreamDisplay.h"

#include <algorithm>

#include "console/Blanks.h"
#include "platform/Cp437.h"

namespace lifeexp {
namespace {

// Output between key waits is small (a few rows); this only bounds the
// buffer of a flow that prints a great deal without asking.
constexpr std::size_t kFlushThreshold = 1 << 16;

}  // namespace

StreamDisplay::StreamDisplay(ByteSink& sink, int width) : sink_(sink), width_(width) {
    // Room for what it holds before a flush, and what one call appends
    // beyond it, so that the buffer is made once.
    pending_.reserve(kFlushThreshold + 4096);
}

void StreamDisplay::writeCell(int row, int column, std::uint8_t code) {
    writeCells(row, column, {&code, 1});
}

void StreamDisplay::writeCells(int row, int column, std::span<const std::uint8_t> codes) {
    if (inEntry_) {
        writeEntryCells(row, column, codes);
    } else {
        appendGlyphs(codes);
    }
}

void StreamDisplay::appendGlyphs(std::span<const std::uint8_t> codes) {
    appendCp437Glyphs(pending_, codes);
    if (pending_.size() >= kFlushThreshold) flush();
}

void StreamDisplay::writeEntryCells(int row, int column, std::span<const std::uint8_t> codes) {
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
    const auto cells = entryRow.cells.begin();
    // A write beyond the furthest cell blanks the cells in between.
    if (column > entryRow.end) std::fill(cells + entryRow.end, cells + column, kBlank);
    std::copy(codes.begin(), codes.end(), cells + column);
    entryRow.end = std::max(entryRow.end, column + static_cast<int>(codes.size()));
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
    while (entryRows_.size() < needed) {
        entryRows_.push_back({0, 0, std::vector<std::uint8_t>(static_cast<std::size_t>(width_))});
    }
    for (; entryRowCount_ < needed; ++entryRowCount_) {
        entryRows_[entryRowCount_].firstColumn = 0;
        entryRows_[entryRowCount_].end = 0;
    }
}

void StreamDisplay::beginEntry(int row, int column) {
    inEntry_ = true;
    entryTopRow_ = row;
    entryCursorRow_ = row;
    entryRowCount_ = 0;
    reachEntryRow(row);
    entryRows_[0].firstColumn = column;
    entryRows_[0].end = column;
}

void StreamDisplay::endEntry() {
    inEntry_ = false;
    const auto rows = static_cast<std::size_t>(entryCursorRow_ - entryTopRow_) + 1;
    for (std::size_t i = 0; i < rows; ++i) {
        if (i > 0) pending_.push_back('\n');
        const EntryRow& entryRow = entryRows_[i];
        // A pointer and a count: Emscripten's libc++ makes no span of a
        // braced pair of vector iterators.
        appendCp437Glyphs(pending_,
                          std::span<const std::uint8_t>(
                              entryRow.cells.data() + entryRow.firstColumn,
                              static_cast<std::size_t>(entryRow.end - entryRow.firstColumn)));
    }
    entryRowCount_ = 0;
}

void StreamDisplay::finish() {
    // A run that ends inside an entry still shows what was typed.
    if (inEntry_) endEntry();
    flush();
}

void StreamDisplay::flush() {
    if (pending_.empty()) return;
    // Emptied also when the write fails (it throws): nothing is sent again.
    // The buffer keeps its room.
    struct Emptied {
        std::string& bytes;
        ~Emptied() { bytes.clear(); }
    } emptied{pending_};
    sink_.write(pending_);
}

}  // namespace lifeexp
