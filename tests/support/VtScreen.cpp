/*
 * Interprets a terminal's byte stream one byte at a time and applies it to a grid of code points.
 * The parser's state lives in members, so an escape sequence or a UTF-8 character may be split
 * between two calls of feed(). Plain bytes become glyphs or controls, while a sequence is
 * collected up to its final byte and then carried out. Cursor movement goes through moveTo(),
 * which keeps the position on the screen, or through glyph() and lineFeed(), which wrap and
 * scroll. Input outside the known set throws.
 */
#include "support/VtScreen.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Cp437.h"

namespace lifeexp::testing {

namespace {

[[noreturn]] void unknown(const std::string& what) {
    throw std::logic_error("the VT screen model does not know " + what);
}

std::string hex(unsigned char byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("byte 0x") + kDigits[byte >> 4] + kDigits[byte & 15];
}

}  // namespace

VtScreen::VtScreen(int columns, int rows)
    : columns_(columns),
      rows_(rows),
      cells_(static_cast<std::size_t>(rows),
             std::u32string(static_cast<std::size_t>(columns), U' ')) {}

// Both at() calls check their index, so a position outside the screen throws std::out_of_range.
char32_t VtScreen::cell(int row, int column) const {
    return cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

void VtScreen::feed(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (state_) {
            case State::Escape:
                if (byte != '[') unknown("ESC followed by " + hex(byte));
                state_ = State::Sequence;
                // The bytes of the previous sequence are still there and would otherwise run into
                // this one's parameters.
                sequence_.clear();
                continue;
            case State::Sequence:
                // A byte from 0x40 to 0x7E ends the sequence. The opening '[' lies in that range
                // too, but it was consumed in the Escape state.
                if (byte >= 0x40 && byte <= 0x7E) {
                    // The state is reset before the sequence is carried out, so the parser is back
                    // in plain text even if sequence() throws.
                    state_ = State::Text;
                    sequence(static_cast<char>(byte));
                } else {
                    sequence_.push_back(static_cast<char>(byte));
                }
                continue;
            case State::Text:
                break;
        }
        // This comes before the control test, so a control byte in the middle of a character
        // throws instead of acting. As an example, E2 96 88 starts with 2, becomes 0x96 after the
        // second byte and 0x2588 after the third, when the glyph is drawn.
        if (continuationBytes_ > 0) {
            if ((byte & 0xC0) != 0x80) unknown("a broken UTF-8 character");
            partial_ = partial_ << 6 | (byte & 0x3F);
            if (--continuationBytes_ == 0) glyph(partial_);
        } else if (byte < 0x20 || byte == 0x7F) {
            control(byte);
        } else if (byte < 0x80) {
            glyph(byte);
        } else if ((byte & 0xE0) == 0xC0) {
            partial_ = byte & 0x1F;
            continuationBytes_ = 1;
        } else if ((byte & 0xF0) == 0xE0) {
            partial_ = byte & 0x0F;
            continuationBytes_ = 2;
        } else if ((byte & 0xF8) == 0xF0) {
            partial_ = byte & 0x07;
            continuationBytes_ = 3;
        } else {
            unknown("a UTF-8 " + hex(byte));
        }
    }
}

void VtScreen::control(unsigned char byte) {
    switch (byte) {
        case '\a':
            ++bells_;
            return;
        case '\r':
            moveTo(row_, 0);
            return;
        case '\n':
            lineFeed();
            return;
        case '\b':
            // At column 0 moveTo() clamps the −1, so the cursor stays in the row.
            moveTo(row_, column_ - 1);
            return;
        case 0x1B:
            state_ = State::Escape;
            return;
        default:
            unknown("the control " + hex(byte));
    }
}

void VtScreen::glyph(char32_t codePoint) {
    // The wrap is carried out only now. On 80 columns the 80th glyph goes to column 79 and leaves
    // the cursor there; the 81st starts the next row, scrolling if that was the bottom one.
    if (wrapPending_) {
        column_ = 0;
        lineFeed();
    }
    cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)] = codePoint;
    if (column_ == columns_ - 1) {
        wrapPending_ = true;  // the cursor stays on the glyph
    } else {
        ++column_;
    }
}

// The column is kept, as a line feed alone does not return to column 0; glyph() sets it itself
// before calling.
void VtScreen::lineFeed() {
    wrapPending_ = false;
    if (row_ < rows_ - 1) {
        ++row_;
        return;
    }
    // Dropping the top row and adding a blank one keeps the row count at rows_, and the cursor
    // stays on the bottom row. scrolled_ lets a caller map its own rows to these.
    cells_.erase(cells_.begin());
    cells_.emplace_back(static_cast<std::size_t>(columns_), U' ');
    ++scrolled_;
}

// The parameters of the sequence: numbers separated by ';', an empty one
// standing for the fallback.
int VtScreen::parameter(std::size_t index, int fallback) const {
    // For "5;12", index 1 skips past the ';' and reads 12. In ";12", index 0 finds no digit and
    // gives the fallback, as does an index beyond the last ';'.
    std::size_t begin = sequence_.starts_with('?') ? 1 : 0;
    for (std::size_t i = 0; i < index; ++i) {
        begin = sequence_.find(';', begin);
        if (begin == std::string::npos) return fallback;
        ++begin;
    }
    int value = 0;
    bool digits = false;
    for (std::size_t i = begin; i < sequence_.size() && sequence_[i] >= '0' && sequence_[i] <= '9';
         ++i) {
        value = value * 10 + (sequence_[i] - '0');
        digits = true;
    }
    return digits ? value : fallback;
}

void VtScreen::moveTo(int row, int column) {
    // A move past an edge stops at that edge, so row_ and column_ remain valid indexes into
    // cells_.
    row_ = std::clamp(row, 0, rows_ - 1);
    column_ = std::clamp(column, 0, columns_ - 1);
    wrapPending_ = false;
}

void VtScreen::shiftRow(int count) {
    wrapPending_ = false;
    std::u32string& row = cells_[static_cast<std::size_t>(row_)];
    const auto at = static_cast<std::size_t>(column_);
    // The count is limited to the cells from the cursor to the end of the row, so the row keeps
    // its width. With "ABCDE" and the cursor on B, a count of 2 gives "A", two blanks and "BC"; a
    // count of −2 gives "ADE" and two blanks.
    const std::size_t n =
        std::min(static_cast<std::size_t>(count < 0 ? -count : count), row.size() - at);
    if (count > 0) {
        row.insert(at, n, U' ');
        row.resize(static_cast<std::size_t>(columns_));
    } else {
        row.erase(at, n);
        row.append(n, U' ');
    }
}

void VtScreen::sequence(char final) {
    const std::string whole = "ESC [ " + sequence_ + final;
    const bool isPrivate = sequence_.starts_with('?');
    const bool spaced = sequence_.ends_with(' ');
    // The leading '?' and the trailing space are cut off, and what remains must be digits and
    // semicolons, so parameter() never silently stops at a stray byte.
    const std::string_view numbers = std::string_view(sequence_).substr(
        isPrivate ? 1 : 0, sequence_.size() - (isPrivate ? 1 : 0) - (spaced ? 1 : 0));
    if (!std::all_of(numbers.begin(), numbers.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == ';'; })) {
        unknown(whole);
    }
    // A count of 0 moves as far as 1.
    const int count = std::max(parameter(0, 1), 1);
    if (!isPrivate && !spaced) {
        switch (final) {
            case 'A':
                return moveTo(row_ - count, column_);
            case 'B':
                return moveTo(row_ + count, column_);
            case 'C':
                return moveTo(row_, column_ + count);
            case 'D':
                return moveTo(row_, column_ - count);
            case 'H':
                // The sequence counts from 1 and the grid from 0: "5;12" goes to row 4, column 11,
                // and no parameters at all go to the top left corner.
                return moveTo(std::max(parameter(0, 1), 1) - 1, std::max(parameter(1, 1), 1) - 1);
            case 'J': {
                const int part = parameter(0, 0);
                if (part == 2) {
                    for (std::u32string& row : cells_) row.assign(row.size(), U' ');
                    return;
                }
                if (part != 0) unknown(whole);
                wrapPending_ = false;
                // Only the rows below the cursor are blanked here; falling through to 'K' blanks
                // the rest of the cursor's own row.
                for (int row = row_ + 1; row < rows_; ++row) {
                    cells_[static_cast<std::size_t>(row)].assign(static_cast<std::size_t>(columns_),
                                                                 U' ');
                }
                [[fallthrough]];
            }
            case 'K': {
                if (parameter(0, 0) != 0) unknown(whole);
                wrapPending_ = false;
                std::u32string& row = cells_[static_cast<std::size_t>(row_)];
                std::fill(row.begin() + column_, row.end(), U' ');
                return;
            }
            case '@':
                return shiftRow(count);
            case 'P':
                return shiftRow(-count);
        }
    }
    if (isPrivate && !spaced && parameter(0, 0) == 25 && (final == 'h' || final == 'l')) {
        cursorVisible_ = final == 'h';
        return;
    }
    if (!isPrivate && spaced && final == 'q') {
        cursorStyle_ = parameter(0, 0);
        return;
    }
    // A final byte without a case in the switch above also ends up here, as the switch has no
    // default.
    unknown(whole);
}

std::string VtScreen::describe() const {
    std::string text;
    for (const std::u32string& row : cells_) {
        const std::size_t end = row.find_last_not_of(U' ');
        // An entirely blank row gives npos and prints only its bar, which marks where the trailing
        // blanks were cut.
        for (std::size_t i = 0; end != std::u32string::npos && i <= end; ++i) {
            appendUtf8(text, row[i]);
        }
        text += "|\n";
    }
    text += "cursor " + std::to_string(row_) + "," + std::to_string(column_);
    if (wrapPending_) text += " (wrap pending)";
    return text;
}

}  // namespace lifeexp::testing
