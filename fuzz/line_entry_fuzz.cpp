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
//
// Each entry is played twice: with every key one by one, and with the
// characters next in line also handed out as runs, at most as many as are at
// hand before the next boundary of a chunk of keys (as the end of a read
// bounds a stream's), the chunk's size chosen by the first byte. Both must
// leave the same line, write the same cells and line advances in the same
// order, sound the same tones and take the same keys.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "console/Display.h"
#include "console/Key.h"
#include "console/LineEntry.h"
#include "console/Screen.h"
#include "stop/RunStop.h"
#include "support/FakeDisplay.h"

namespace {

using namespace lifeexp;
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

constexpr std::uint8_t kPrompt = 'P';

// The entry's cell of index i, counted along the rows from its start: worked
// out here from the entry's start.
CHECKS_ONLY int linearOf(const LineEntry& entry, int width, std::size_t index) {
    return (entry.startRow() - 1) * width + entry.state().startColumn + static_cast<int>(index);
}

Key decode(std::uint8_t byte) {
    static constexpr KeyName kEditing[] = {
        KeyName::Backspace, KeyName::Delete,  KeyName::Left,   KeyName::Right,
        KeyName::End,       KeyName::CtrlEnd, KeyName::Escape, KeyName::Insert,
        KeyName::Tab,       KeyName::Refused, KeyName::Left,
    };
    static constexpr std::uint8_t kControlCharacters[] = {7, 9, 10, 13, 0, 1};
    if (byte >= 32) return {KeyName::Character, byte};
    if (byte < 22) return {kEditing[byte % 11], 0};
    if (byte < 28) return {KeyName::Character, kControlCharacters[byte - 22]};
    if (byte < 30) return {KeyName::Enter, 0};
    if (byte == 30) return {KeyName::Break, 0};
    return {KeyName::EndOfInput, 0};
}

class FuzzKeys final : public KeySource {
public:
    // `chunk`: 0 for keys one by one; else runs too, none across a multiple
    // of `chunk` keys.
    FuzzKeys(const std::uint8_t* data, std::size_t size, std::size_t chunk, Screen& screen,
             FakeDisplay& display)
        : data_(data), size_(size), chunk_(chunk), screen_(screen), display_(display) {
        forget();  // the prompt's cells are the fuzzer's own; the entry's changes count
    }

    // Asked right after the entry's key wait.
    Key nextKey() override {
        checkKeyWait();
        checkLastKeys();
        if (next_ == size_) return {KeyName::EndOfInput, 0};
        return decode(data_[next_++]);
    }

    // Asked by the entry before its key wait, when the cursor is at the end.
    std::span<const std::uint8_t> takeCharacterRun(std::size_t most) override {
        run_.clear();
        if (chunk_ == 0) return {};
        checkLastKeys();
        const std::size_t atHand = std::min(size_, (next_ / chunk_ + 1) * chunk_);
        while (run_.size() < most && next_ < atHand) {
            const Key key = decode(data_[next_]);
            if (key.name != KeyName::Character) break;
            run_.push_back(key.code);
            ++next_;
        }
        return run_;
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
        for (int p = from; p < to; ++p) {
            const std::uint8_t shown = screen_.cell(p / width + 1, p % width);
            std::uint8_t expected = ' ';
            if (p < start) {
                expected = p >= start - s.startColumn ? kPrompt : ' ';
            } else if (p < end) {
                expected = static_cast<std::uint8_t>(s.line[static_cast<std::size_t>(p - start)]);
            }
            require(shown == expected, "screen shows the line and blanks behind it");
        }
        if (display_.tones != tonesBefore_) {
            require(
                s.line == before_.line && s.cursor == before_.cursor && s.insert == before_.insert,
                "a refused key changes nothing");
        }
    }

    std::size_t used() const { return next_; }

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

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t chunk_;
    std::size_t next_ = 0;
    std::vector<std::uint8_t> run_;
    Screen& screen_;
    FakeDisplay& display_;
    int scrollsSeen_ = 0;
    EntryState before_;
    int tonesBefore_ = 0;
};

// What an entry left behind.
struct Outcome {
    bool entered = false;  // a line, not the break
    std::string line;
    std::string transcript;  // every cell and line advance, in order
    std::vector<std::string> rows;
    int tones = 0;
    int scrolls = 0;
    int row = 0;
    int column = 0;
    std::size_t used = 0;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// One entry on a fresh screen, its start chosen by the first bytes, its keys
// one by one (chunk 0) or also in runs.
Outcome runOneEntry(const std::uint8_t* data, std::size_t size, std::size_t chunk) {
    const int width = data[0] & 1 ? 40 : 80;
    const int startRow = data[1] % kTextRows + 1;
    const int startColumn = data[2] % width;
    FakeDisplay display(width);
    Screen screen(display);
    screen.clear();
    // Blank rows above the entry's, and a prompt before its start on its row.
    for (int row = 1; row < startRow; ++row) screen.writeChar(13);
    for (int column = 0; column < startColumn; ++column) screen.writeChar(kPrompt);
    display.transcript.clear();

    FuzzKeys keys(data + 3, size - 3, chunk, screen, display);
    LineEntry entry(screen, keys);
    keys.entry = &entry;
    Outcome out;
    out.entered = true;
    try {
        out.line = entry.read();
    } catch (const BreakStop&) {
        out.entered = false;
    }
    keys.check(true);
    const EntryState& s = entry.state();
    require(std::count(display.events.begin(), display.events.end(), "end") == 1,
            "the entry ends once");
    require(!s.insert, "insert mode off at the end");
    require(!out.entered || out.line == s.line, "the whole line is returned");
    const int end = linearOf(entry, width, s.line.size());
    require(screen.row() == end / width + 1 && screen.column() == end % width,
            "cursor behind the line at the end");
    out.transcript = display.transcript;
    for (int row = 1; row <= kTextRows; ++row) out.rows.push_back(display.row(row));
    out.tones = display.tones;
    out.scrolls = display.scrolls;
    out.row = screen.row();
    out.column = screen.column();
    out.used = 3 + keys.used();
    return out;
}

// The entry one by one and in runs; returns how many bytes it used.
std::size_t runBothWays(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return size;
    const std::size_t chunk = data[0] >> 1 == 0 ? size : data[0] >> 1;
    const Outcome oneByOne = runOneEntry(data, size, 0);
    require(runOneEntry(data, size, chunk) == oneByOne,
            "characters in runs enter what they enter one by one");
    return oneByOne.used;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t used = 0;
    while (used < size) used += runBothWays(data + used, size - used);
    return 0;
}
