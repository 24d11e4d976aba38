// A small model of an xterm screen, for the bytes the terminal display sends:
// glyphs in UTF-8, CR, LF, BS, BEL, and the control sequences CUU, CUD, CUF,
// CUB (ESC [ n A/B/C/D), CUP (ESC [ r;c H), ICH and DCH (ESC [ n @/P), EL 0
// (ESC [ K), ED 0 and 2 (ESC [ J, ESC [ 2 J), DECTCEM (ESC [ ? 25 h/l) and
// DECSCUSR (ESC [ n SP q). Anything else throws
// std::logic_error, so that output the model does not know cannot pass
// unread. The screen has no scroll region; autowrap is on, as a terminal
// starts.
//
// The last column follows xterm (DEC's pending wrap): a glyph written in the
// last column leaves the cursor in that column with a wrap pending, and only
// the next glyph first goes to column 0 of the next row (scrolling on the
// bottom row). Every cursor control clears the pending wrap, and a relative
// move counts from the last column itself: from there ESC [ D goes to the
// column before the last one, and so does BS, which xterm treats as ESC [ D
// (without reverse wraparound, BS stops at column 0). (tmux counts it from
// one column further right, so its screen forgives a move that xterm's does
// not.) ICH inserts blanks at the cursor and DCH deletes cells there, the
// rest of the row moving right (lost past the last column) or left (blanks
// coming in at the last column); EL and ED blank from the cursor to the end
// of its row or of the screen. None of them moves the cursor; all clear the
// pending wrap, as in xterm.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lifeexp::testing {

class VtScreen {
public:
    VtScreen(int columns, int rows);

    void feed(std::string_view bytes);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // Rows and columns counted from 0; a blank cell holds U+0020.
    char32_t cell(int row, int column) const;
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    bool wrapPending() const { return wrapPending_; }
    bool cursorVisible() const { return cursorVisible_; }
    // The last DECSCUSR parameter: 0 the terminal's own, 1 a blinking block,
    // 3 a blinking underline, ...; 0 at the start.
    int cursorStyle() const { return cursorStyle_; }
    int bells() const { return bells_; }
    // Rows that scrolled off the top.
    int scrolled() const { return scrolled_; }

    // The rows as UTF-8 without trailing blanks, and the cursor, for messages.
    std::string describe() const;

private:
    void control(unsigned char byte);
    void glyph(char32_t codePoint);
    void lineFeed();
    void sequence(char final);
    int parameter(std::size_t index, int fallback) const;
    void moveTo(int row, int column);
    void shiftRow(int count);  // ICH for count > 0, DCH for count < 0

    int columns_;
    int rows_;
    std::vector<std::u32string> cells_;
    int row_ = 0;
    int column_ = 0;
    bool wrapPending_ = false;
    bool cursorVisible_ = true;
    int cursorStyle_ = 0;
    int bells_ = 0;
    int scrolled_ = 0;

    // The parser: plain text, after ESC, inside ESC [.
    enum class State { Text, Escape, Sequence };
    State state_ = State::Text;
    std::string sequence_;  // the bytes between ESC [ and the final byte
    // A UTF-8 character being read: its code point so far, bytes still to come.
    char32_t partial_ = 0;
    int continuationBytes_ = 0;
};

}  // namespace lifeexp::testing
