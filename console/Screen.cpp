#include "console/Screen.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "console/AsciiWords.h"
#include "console/Blanks.h"
#include "console/FormatNumber.h"
#include "console/ShortCopy.h"

namespace lifeexp {

namespace {

// How far copyGlyphs got, and whether all it copied is printable ASCII.
struct GlyphCopy {
    std::size_t size;
    bool ascii;
};

std::uint64_t loadWord(const std::uint8_t* codes) {
    std::uint64_t word;
    std::memcpy(&word, codes, sizeof word);
    return word;
}

void storeWord(std::uint8_t* cells, std::uint64_t word) { std::memcpy(cells, &word, sizeof word); }

// copyGlyphs from `run` on, where a word is not all printable ASCII: glyphs
// of 127 and more are copied too, and told.
[[gnu::noinline]] GlyphCopy copyMixedGlyphs(std::uint8_t* cells, const std::uint8_t* codes,
                                            std::size_t size, std::size_t run) {
    constexpr std::uint64_t kLanes1 = 0x0101010101010101;
    constexpr std::uint64_t kLanes32 = 0x2020202020202020;
    constexpr std::uint64_t kTopBits = 0x8080808080808080;
    std::uint64_t aboveAscii = 0;
    // A word holds a byte below 32 exactly when (w − 0x2020…20) & ~w &
    // 0x8080…80 is not 0; a word without one holds a byte above 126 exactly
    // when w | (w + 0x0101…01) sets a top bit (127 gets it by adding 1; a
    // carry out of a lower lane comes only from a byte of 255, which sets its
    // own).
    auto copyWord = [&](std::size_t at) {
        const std::uint64_t word = loadWord(codes + at);
        if (((word - kLanes32) & ~word & kTopBits) != 0) return false;
        aboveAscii |= (word | (word + kLanes1)) & kTopBits;
        storeWord(cells + at, word);
        return true;
    };
    while (run + 8 <= size && copyWord(run)) run += 8;
    if (run < size && size >= 8 && run + 8 > size && copyWord(size - 8)) run = size;
    for (; run < size && codes[run] >= 32; ++run) {
        cells[run] = codes[run];
        aboveAscii |= codes[run] >= 127 ? kTopBits : 0;
    }
    return {run, aboveAscii == 0};
}

// Copies the glyphs (32 or more) of `codes` from the first to `cells`, up
// to the first control code, eight at a time while it can, and tells
// whether they are all printable ASCII (32 to 126) as well. Printable ASCII,
// what nearly every text is, goes with one test a word; the first word that
// is not goes on to copyMixedGlyphs.
GlyphCopy copyGlyphs(std::uint8_t* cells, const std::uint8_t* codes, std::size_t size) {
    std::size_t run = 0;
    for (; run + 8 <= size; run += 8) {
        const std::uint64_t word = loadWord(codes + run);
        if (!allPrintableAscii(word)) return copyMixedGlyphs(cells, codes, size, run);
        storeWord(cells + run, word);
    }
    if (run == size) return {size, true};
    // The last few of a text of eight or more as one word over the end of
    // the words before it.
    if (size >= 8) {
        const std::uint64_t word = loadWord(codes + size - 8);
        if (allPrintableAscii(word)) {
            storeWord(cells + size - 8, word);
            return {size, true};
        }
    }
    return copyMixedGlyphs(cells, codes, size, run);
}

}  // namespace

Screen::Screen(Display& display)
    : display_(display),
      width_(display.width()),
      cells_(static_cast<std::size_t>(kTextRows * width_), kBlank) {
    findCursorRow();
}

void Screen::clear() {
    display_.clear();
    std::fill(cells_.begin(), cells_.end(), kBlank);
    firstRow_ = 0;
    row_ = 1;
    column_ = 0;
    findCursorRow();
}

void Screen::writeChar(std::uint8_t code) {
    if (code >= 32) {
        putGlyph(code);
        return;
    }
    switch (code) {
        case 9:
            do {
                putGlyph(kBlank);
            } while (column_ % kTabStop != 0);
            break;
        case 10:
        case 13:
            advanceLine();
            break;
        case 7:
            display_.bell();
            break;
        default:
            // The program never writes other control codes.
            break;
    }
}

inline void Screen::showRowRun(const std::uint8_t* codes, std::size_t size, bool ascii) {
    if (ascii) {
        display_.writeAsciiCells(row_, column_, {codes, size});
    } else {
        display_.writeCells(row_, column_, {codes, size});
    }
    column_ += static_cast<int>(size);
    if (column_ == width_) advanceLine();
}

void Screen::writeText(std::string_view text) {
    const auto* codes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    // Most texts are glyphs that end on the cursor's row: copied to its cells
    // as they are checked, and shown as one run; a rule's one-character
    // items most of all, and a row always has room for one. Any other text
    // goes in pieces from its start, over the glyphs copied already with the
    // same codes.
    if (size == 1 && codes[0] >= 32) {
        cursorRow_[column_] = codes[0];
        showRowRun(codes, 1, false);
        return;
    }
    if (size <= static_cast<std::size_t>(width_ - column_)) {
        const GlyphCopy copy = copyGlyphs(cursorRow_ + column_, codes, size);
        if (copy.size == size) {
            if (size > 0) showRowRun(codes, size, copy.ascii);
            return;
        }
    }
    writeTextInPieces(text);
}

void Screen::writeTextInPieces(std::string_view text) {
    const auto* codes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t next = 0;
    while (next < text.size()) {
        // The glyphs up to the next control code go out as runs.
        const std::uint8_t* const end = codes + text.size();
        const auto run = static_cast<std::size_t>(
            std::find_if(codes + next, end, [](std::uint8_t code) { return code < 32; }) -
            (codes + next));
        if (run == 0) {
            writeChar(codes[next++]);
        } else {
            putGlyphs({codes + next, run});
            next += run;
        }
    }
}

void Screen::printNumber(Real value) {
    const NumberText number = formatNumber(value);
    // The text and its blank as one run.
    std::array<char, NumberText::kMaxLength + 1> text;
    const std::size_t length = number.view().copy(text.data(), NumberText::kMaxLength);
    text[length] = static_cast<char>(kBlank);
    printText({text.data(), length + 1});
}

void Screen::printTab(int column) {
    const int target = column <= 1 ? 0 : (column - 1) % width_;
    if (target < column_) printNewLine();
    while (column_ < target) writeChar(kBlank);
}

void Screen::printNewLine() { advanceLine(); }

void Screen::putGlyph(std::uint8_t code) {
    cursorRow_[column_] = code;
    display_.writeCell(row_, column_, code);
    ++column_;
    if (column_ == width_) advanceLine();
}

void Screen::putGlyphs(std::span<const std::uint8_t> codes) {
    if (codes.empty() || codes.size() >= static_cast<std::size_t>(width_ - column_)) {
        putGlyphsInRows(codes);
        return;
    }
    // The common case, a run that ends before its row does.
    copyShort(cursorRow_ + column_, codes.data(), codes.size());
    display_.writeCells(row_, column_, codes);
    column_ += static_cast<int>(codes.size());
}

void Screen::putGlyphsInRows(std::span<const std::uint8_t> codes) {
    while (!codes.empty()) {
        const auto room = static_cast<std::size_t>(width_ - column_);
        const std::size_t run = std::min(room, codes.size());
        std::memcpy(cursorRow_ + column_, codes.data(), run);
        showRowRun(codes.data(), run, false);
        codes = codes.subspan(run);
    }
}

void Screen::moveCursor(int row, int column) {
    row_ = row;
    column_ = column;
    findCursorRow();
    display_.moveCursor(row, column);
}

void Screen::advanceLine() {
    const int from = row_;
    column_ = 0;
    if (row_ == kTextRows) {
        // Row 1 is lost; its cells, blanked, are the new row 24. They start
        // at firstRow_ itself, without rowStart's wrap.
        std::uint8_t* const lost = cells_.data() + static_cast<std::size_t>(firstRow_ * width_);
        // The common width as a constant: a few stores instead of a call.
        if (width_ == 80) {
            std::memset(lost, kBlank, 80);
        } else {
            std::memset(lost, kBlank, static_cast<std::size_t>(width_));
        }
        if (++firstRow_ == kTextRows) firstRow_ = 0;
        ++scrollCount_;
        cursorRow_ = lost;
    } else {
        ++row_;
        findCursorRow();
    }
    display_.advanceLine(from);
}

}  // namespace lifeexp
