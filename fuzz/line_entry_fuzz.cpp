// Random key streams through the line editor. After every key the entry must
// hold at most 255 characters with its cursor inside the line, the screen must
// show exactly the line from the entry's start with only blanks behind it and
// the cells before the start untouched, a key wait must show the cursor at the
// cell of the cursor index, and a refusal tone must leave the entry unchanged.
// The display follows the cursor through the calls alone, so every cell must
// be written at the cursor and every advance must name the cursor's row.
//
// The screen is compared where a key can change it: the cells written since
// the last key, and those whose glyph the key changed (from the first index at
// which the line differs from the line before, to the end of the longer one),
// after a check that no cell before the start was written. Every other cell
// was compared before, or drawn before the entry began, and has not been
// written since, nor has what it should show changed. The whole screen is
// compared after a key that scrolled the text area, and when the entry ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "LineEntryInput.h"
#include "console/Display.h"
#include "console/Key.h"
#include "console/LineEntry.h"
#include "console/Screen.h"
#include "stop/RunStop.h"
#include "support/FakeDisplay.h"

namespace {

using namespace lifeexp;
using fuzzing::kPrompt;
using testing::FakeDisplay;

// The checks are no code under test: without coverage feedback from them, the
// fuzzer keeps no input for the checks' own branches, and they run faster.
#if defined(__clang__)
#define CHECKS_ONLY [[clang::no_sanitize("coverage")]]
#else
#define CHECKS_ONLY
#endif

CHECKS_ONLY void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// The entry's cell of index i, counted along the rows from its start: worked
// out here from the entry's start.
CHECKS_ONLY int linearOf(const LineEntry& entry, int width, std::size_t index) {
    return (entry.startRow() - 1) * width + entry.state().startColumn + static_cast<int>(index);
}

// The cells from..to (counted along the rows) against what they must show:
// the prompt and blanks before the line's start, the line, blanks behind it.
// Walked by row and column, without a division for each; a free function, so
// that no cell's read goes through the key source's members (each such read
// would be a dynamic type check). Flattened, so that the row model's reads
// are inlined here and carry no coverage tracing, as the checks do not:
// called, they would trace each of their comparisons, a third of the time.
[[gnu::flatten]] CHECKS_ONLY void compareCells(const Screen& screen, const LineEntry& entry,
                                               int from, int to) {
    const std::string& line = entry.state().line;
    const int width = screen.width();
    const int start = linearOf(entry, width, 0);
    const int end = start + static_cast<int>(line.size());
    const int promptFrom = start - entry.state().startColumn;
    int row = from / width + 1;
    int column = from % width;
    for (int p = from; p < to; ++p) {
        std::uint8_t expected = ' ';
        if (p >= start && p < end) {
            expected = static_cast<std::uint8_t>(line[static_cast<std::size_t>(p - start)]);
        } else if (p < start && p >= promptFrom) {
            expected = kPrompt;
        }
        require(screen.cell(row, column) == expected, "screen shows the line and blanks behind it");
        if (++column == width) {
            column = 0;
            ++row;
        }
    }
}

class CheckedKeys final : public fuzzing::InputKeys {
public:
    CheckedKeys(std::span<const std::uint8_t> bytes, Screen& screen, FakeDisplay& display)
        : InputKeys(bytes), screen_(screen), display_(display) {
        forget();  // the prompt's cells are the fuzzer's own; the entry's changes count
    }

    // Asked right after the entry's key wait.
    Key nextKey() override {
        checkKeyWait();
        checkLastKeys();
        return InputKeys::nextKey();
    }

    // Everything that must hold between keys; the whole screen compared, or
    // the part that the last key can have changed.
    CHECKS_ONLY void check(bool wholeScreen) {
        const EntryState& s = entry->state();
        const int width = screen_.width();
        require(s.line.size() <= kMaxLineLength, "at most 255 characters");
        require(s.cursor <= s.line.size(), "cursor inside the line");
        require(entry->startRow() >= 1, "start on the screen");
        require(display_.bells == 0, "the entry never rings the bell");
        const int start = linearOf(*entry, width, 0);
        const int end = linearOf(*entry, width, s.line.size());
        require(end < kTextRows * width, "end of the line on the screen");
        int from = 0;
        int to = kTextRows * width;
        const FakeDisplay::Span written = display_.written;
        require(written.first >= start, "cells before the start untouched");
        if (!wholeScreen) {
            // The cells whose glyph the key changed: from the first index at
            // which the old and the new line differ to the longer one's end.
            const std::size_t shorter = std::min(s.line.size(), before_.line.size());
            const std::size_t longer = std::max(s.line.size(), before_.line.size());
            std::size_t firstChange = 0;
            while (firstChange < shorter && s.line[firstChange] == before_.line[firstChange]) {
                ++firstChange;
            }
            from = start + static_cast<int>(firstChange);
            to = start + static_cast<int>(firstChange < longer ? longer : firstChange);
            if (written.last >= 0) {
                from = std::min(from, written.first);
                to = std::max(to, written.last + 1);
            }
        }
        forget();
        compareCells(screen_, *entry, from, to);
        if (display_.tones != tonesBefore_) {
            require(
                s.line == before_.line && s.cursor == before_.cursor && s.insert == before_.insert,
                "a refused key changes nothing");
        }
    }

    const LineEntry* entry = nullptr;

private:
    // What the keys since the last look have changed, and the state they
    // leave for the next keys to change.
    void checkLastKeys() {
        check(display_.scrolls != scrollsSeen_);  // a scroll moves every row
        before_ = entry->state();
        tonesBefore_ = display_.tones;
    }

    // What has changed since the screen was last compared.
    void forget() {
        display_.written = {};
        scrollsSeen_ = display_.scrolls;
    }

    // The cursor shown at the cell of the cursor index, in the shape of the mode.
    CHECKS_ONLY void checkKeyWait() const {
        const EntryState& s = entry->state();
        const int width = screen_.width();
        const int at = linearOf(*entry, width, s.cursor);
        require(!display_.awaits.empty(), "a key wait before the key");
        const FakeDisplay::Await& wait = display_.awaits.back();
        require(wait.row == at / width + 1 && wait.column == at % width,
                "cursor shown at its cell");
        require(wait.shape == (s.insert ? CursorShape::Block : CursorShape::Underline),
                "cursor shape");
    }

    Screen& screen_;
    FakeDisplay& display_;
    int scrollsSeen_ = 0;
    EntryState before_;
    int tonesBefore_ = 0;
};

// One entry on a fresh screen; returns how many bytes it used.
std::size_t runOneEntry(const std::uint8_t* data, std::size_t size) {
    if (size < fuzzing::kEntryHeader) return size;
    fuzzing::EntryScreen fresh(data);
    Screen& screen = fresh.screen;
    FakeDisplay& display = fresh.display;
    const std::span<const std::uint8_t> keyBytes(data + fuzzing::kEntryHeader,
                                                 size - fuzzing::kEntryHeader);
    CheckedKeys keys(keyBytes, screen, display);
    LineEntry entry(screen, keys);
    keys.entry = &entry;
    bool entered = true;
    std::string line;
    try {
        line = entry.read();
    } catch (const BreakStop&) {
        entered = false;
    }
    keys.check(true);
    const EntryState& s = entry.state();
    require(std::count(display.events.begin(), display.events.end(), "end") == 1,
            "the entry ends once");
    require(!s.insert, "insert mode off at the end");
    require(!entered || line == s.line, "the whole line is returned");
    const int end = linearOf(entry, screen.width(), s.line.size());
    require(screen.row() == end / screen.width() + 1 && screen.column() == end % screen.width(),
            "cursor behind the line at the end");
    return fuzzing::kEntryHeader + keys.used();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t used = 0;
    while (used < size) used += runOneEntry(data + used, size - used);
    return 0;
}
