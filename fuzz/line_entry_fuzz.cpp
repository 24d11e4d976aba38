// Random key streams through the line editor. After every key the entry must
// hold at most 255 characters with its cursor inside the line, the screen must
// show exactly the line from the entry's start with only blanks behind it and
// the cells before the start untouched, a key wait must show the cursor at the
// cell of the cursor index, and a refusal tone must leave the entry unchanged.
// The display follows the cursor through the calls alone, so every cell must
// be written at the cursor and every advance must name the cursor's row.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/Display.h"
#include "console/Key.h"
#include "console/LineEntry.h"
#include "console/Screen.h"
#include "stop/RunStop.h"

namespace {

using namespace lifeexp;

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

constexpr std::uint8_t kPrompt = 'P';

// The entry's cell of index i, counted along the rows from its start: worked
// out here from the entry's start.
int linearOf(const LineEntry& entry, int width, std::size_t index) {
    return (entry.startRow() - 1) * width + entry.state().startColumn + static_cast<int>(index);
}

class CheckingDisplay final : public Display {
public:
    explicit CheckingDisplay(int width) : width_(width) {}
    int width() const override { return width_; }
    void clear() override {
        row_ = 1;
        column_ = 0;
    }
    void writeCell(int row, int column, std::uint8_t) override {
        require(row >= 1 && row <= kTextRows && column >= 0 && column < width_, "cell on screen");
        require(row == row_ && column == column_, "cell written at the cursor");
        ++column_;
    }
    void advanceLine(int row) override {
        require(row == row_, "advance from the cursor's row");
        row_ = row == kTextRows ? kTextRows : row + 1;
        column_ = 0;
    }
    void moveCursor(int row, int column) override {
        require(row >= 1 && row <= kTextRows && column >= 0 && column < width_, "cursor on screen");
        row_ = row;
        column_ = column;
    }
    void bell() override { require(false, "the entry never rings the bell"); }
    void refusalTone() override { ++tones; }
    void beginEntry(int, int) override {}
    void endEntry() override { ++ends; }
    void awaitKey(CursorShape shape) override {
        const EntryState& s = entry->state();
        const int at = linearOf(*entry, width_, s.cursor);
        require(row_ == at / width_ + 1 && column_ == at % width_, "cursor shown at its cell");
        require(shape == (s.insert ? CursorShape::Block : CursorShape::Underline), "cursor shape");
    }
    void keyArrived() override {}
    void finish() override {}

    const LineEntry* entry = nullptr;
    int tones = 0;
    int ends = 0;

private:
    int width_;
    int row_ = 1;  // the cursor, as the calls above move it
    int column_ = 0;
};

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
    FuzzKeys(const std::uint8_t* data, std::size_t size, Screen& screen, CheckingDisplay& display)
        : data_(data), size_(size), screen_(screen), display_(display) {}

    Key nextKey() override {
        check();
        before_ = display_.entry->state();
        tonesBefore_ = display_.tones;
        if (next_ == size_) return {KeyName::EndOfInput, 0};
        return decode(data_[next_++]);
    }

    // Everything that must hold between keys.
    void check() const {
        const EntryState& s = display_.entry->state();
        const int width = screen_.width();
        require(s.line.size() <= kMaxLineLength, "at most 255 characters");
        require(s.cursor <= s.line.size(), "cursor inside the line");
        const LineEntry& entry = *display_.entry;
        require(entry.startRow() >= 1, "start on the screen");
        const int start = linearOf(entry, width, 0);
        const int end = linearOf(entry, width, s.line.size());
        require(end < kTextRows * width, "end of the line on the screen");
        for (int p = 0; p < kTextRows * width; ++p) {
            const std::uint8_t shown = screen_.cell(p / width + 1, p % width);
            std::uint8_t expected = ' ';
            if (p < start) {
                expected = kPrompt;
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

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
    Screen& screen_;
    CheckingDisplay& display_;
    EntryState before_;
    int tonesBefore_ = 0;
};

// One entry on a fresh screen, its start chosen by the first bytes; returns
// how many bytes it used.
std::size_t runOneEntry(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return size;
    const int width = data[0] & 1 ? 40 : 80;
    const int startRow = data[1] % kTextRows + 1;
    const int startColumn = data[2] % width;
    CheckingDisplay display(width);
    Screen screen(display);
    screen.clear();
    for (int i = 0; i < (startRow - 1) * width + startColumn; ++i) screen.writeChar(kPrompt);

    FuzzKeys keys(data + 3, size - 3, screen, display);
    LineEntry entry(screen, keys);
    display.entry = &entry;
    std::string line;
    bool entered = true;
    try {
        line = entry.read();
    } catch (const BreakStop&) {
        entered = false;
    }
    keys.check();
    const EntryState& s = entry.state();
    require(display.ends == 1, "the entry ends once");
    require(!s.insert, "insert mode off at the end");
    require(!entered || line == s.line, "the whole line is returned");
    const int end = linearOf(entry, width, s.line.size());
    require(screen.row() == end / width + 1 && screen.column() == end % width,
            "cursor behind the line at the end");
    return 3 + keys.used();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t used = 0;
    while (used < size) used += runOneEntry(data + used, size - used);
    return 0;
}
