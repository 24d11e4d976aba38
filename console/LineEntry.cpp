/*
 * Edits one line of text on the screen, key by key. The constructor notes where the entry starts;
 * read then loops: awaitKey fetches a key, handle changes the line or the cursor index in state_
 * and redraws what changed, and placeCursorAt brings the screen's cursor back to that index. Cells
 * are worked out afresh from the start cell and the scroll count, so an entry can wrap and scroll
 * while it is edited.
 */
#include "console/LineEntry.h"

#include <algorithm>
#include <utility>

#include "console/Blanks.h"
#include "stop/RunStop.h"

namespace lifeexp {

LineEntry::LineEntry(Screen& screen, KeySource& keys) : screen_(screen), keys_(keys) {
    // Noted before any echo: a scroll caused by the entry itself must count as one since its
    // beginning, or startRow would come out too low on the screen.
    state_.beginRow = screen.row();
    state_.startColumn = screen.column();
    state_.scrollsAtBegin = screen.scrollCount();
    screen_.display().beginEntry(state_.beginRow, state_.startColumn);
}

std::string LineEntry::read() & {
    takeKeysUntilEntered();
    return state_.line;
}

std::string LineEntry::read() && {
    takeKeysUntilEntered();
    return std::move(state_.line);
}

void LineEntry::placeCursorAt(std::size_t index) {
    // Most often (a character typed at the end) the cursor stands there
    // already, and the display is told of no move.
    const int offset = state_.startColumn + static_cast<int>(index);
    if ((screen_.row() - startRow()) * screen_.width() + screen_.column() == offset) return;
    const Cell at = cellOf(index);
    screen_.moveCursor(at.row, at.column);
}

int LineEntry::startRow() const {
    const long scrolled = screen_.scrollCount() - state_.scrollsAtBegin;
    return static_cast<int>(std::max(1L, state_.beginRow - scrolled));
}

// The offset counts cells from column 0 of the start row. With width 80, start column 70 and index
// 15 it is 85: one row below the start row, column 5.
LineEntry::Cell LineEntry::cellOf(std::size_t index) const {
    const int width = screen_.width();
    const int offset = state_.startColumn + static_cast<int>(index);
    return {startRow() + offset / width, offset % width};
}

Key LineEntry::awaitKey() {
    Display& display = screen_.display();
    display.awaitKey(state_.insert ? CursorShape::Block : CursorShape::Underline);
    const Key key = keys_.nextKey();
    display.keyArrived();
    return key;
}

// Moves change only the index, and a redraw ends behind what it drew, so the screen's cursor is
// put back before the next key is awaited.
void LineEntry::takeKeysUntilEntered() {
    while (!handle(awaitKey())) placeCursorAt(state_.cursor);
}

bool LineEntry::handle(Key key) {
    switch (key.name) {
        case KeyName::Character:
            enterCharacter(key.code);
            return false;
        case KeyName::Tab:
            enterTab();
            return false;
        case KeyName::Backspace:
            deleteBefore();
            return false;
        case KeyName::Delete:
            deleteAtCursor();
            return false;
        case KeyName::Left:
            moveLeft();
            return false;
        case KeyName::Right:
            moveRight();
            return false;
        case KeyName::End:
            moveToEnd();
            return false;
        case KeyName::CtrlEnd:
            eraseToEnd();
            return false;
        case KeyName::Escape:
            restart();
            return false;
        case KeyName::Insert:
            state_.insert = !state_.insert;
            return false;
        case KeyName::Refused:
            refuse();
            return false;
        case KeyName::Enter:
            end();
            return true;
        case KeyName::EndOfInput:
            // A line typed before the input ran out counts as entered.
            end();
            if (!state_.line.empty()) return true;
            throw BreakStop{};
        case KeyName::Break:
            // Ended before the throw, so the display gets its endEntry on this way out too.
            end();
            throw BreakStop{};
    }
    return false;
}

void LineEntry::enterCharacter(std::uint8_t code) {
    EntryState& s = state_;
    const bool atEnd = s.cursor == s.line.size();
    // A full line still takes overwriting, which does not lengthen it; only appending and
    // inserting are refused.
    if ((atEnd || s.insert) && s.line.size() == kMaxLineLength) {
        refuse();
        return;
    }
    if (atEnd) {
        s.line.push_back(static_cast<char>(code));
    } else if (s.insert) {
        s.line.insert(s.cursor, 1, static_cast<char>(code));
    } else {
        s.line[s.cursor] = static_cast<char>(code);
    }
    // Overwriting or appending changes one cell, the one under the screen's
    // cursor (which stands on the cell of the index between keys); inserting
    // moves the rest.
    if (s.insert) {
        redrawFrom(s.cursor, 0);
    } else {
        screen_.putGlyph(code);
    }
    ++s.cursor;
}

void LineEntry::enterTab() {
    // The editor counts the cursor's column from 1, so its blanks stop where
    // that count is a multiple of 8 (one column before the screen's tab stops).
    const int column = cellOf(state_.cursor).column + 1;
    // From 1 to 8 blanks: screen column 0 counts as 1 and gives 7, column 7 counts as 8 and gives
    // 8.
    const std::size_t blanks = static_cast<std::size_t>(kTabStop - column % kTabStop);
    // Tested for the whole tab first, so it goes in completely or not at all. The blanks count as
    // added even where they would overwrite, and reaching exactly 255 is refused, as with 248
    // characters and 7 blanks.
    if (state_.line.size() + blanks >= kMaxLineLength) {
        refuse();
        return;
    }
    for (std::size_t i = 0; i < blanks; ++i) {
        enterCharacter(kBlank);
        // When overwriting, the next enterCharacter writes at the screen's cursor, which must
        // therefore match the index.
        placeCursorAt(state_.cursor);
    }
}

void LineEntry::deleteBefore() {
    if (state_.cursor == 0) return;
    // Stepping back first turns this into a delete at the cursor: in "abc" with the cursor at 2,
    // index 1 goes and "ac" remains.
    --state_.cursor;
    deleteAtCursor();
}

void LineEntry::deleteAtCursor() {
    if (state_.cursor == state_.line.size()) return;
    state_.line.erase(state_.cursor, 1);
    // The line is one shorter now, so one blank covers the cell its last character had.
    redrawFrom(state_.cursor, 1);
}

void LineEntry::moveLeft() {
    state_.insert = false;
    if (state_.cursor > 0) --state_.cursor;
}

void LineEntry::moveRight() {
    state_.insert = false;
    if (state_.cursor < state_.line.size()) ++state_.cursor;
}

void LineEntry::moveToEnd() {
    state_.insert = false;
    state_.cursor = state_.line.size();
}

void LineEntry::eraseToEnd() {
    state_.insert = false;
    const std::size_t erased = state_.line.size() - state_.cursor;
    state_.line.resize(state_.cursor);
    redrawFrom(state_.cursor, erased);
}

void LineEntry::restart() {
    state_.insert = false;
    const std::size_t erased = state_.line.size();
    state_.line.clear();
    state_.cursor = 0;
    redrawFrom(0, erased);
}

void LineEntry::end() {
    // Behind the last character, so that the new line after the entry never
    // lands on one of its own rows.
    moveToEnd();
    // Needed here because the key loop places no cursor after a key that ends the entry.
    placeCursorAt(state_.cursor);
    screen_.display().endEntry();
}

void LineEntry::redrawFrom(std::size_t index, std::size_t blanks) {
    placeCursorAt(index);
    const auto* line = reinterpret_cast<const std::uint8_t*>(state_.line.data());
    screen_.putGlyphs({line + index, state_.line.size() - index});
    // The blanks go on from the line's last cell, so they need no placing of their own.
    for (std::size_t i = 0; i < blanks; ++i) screen_.putGlyph(kBlank);
}

void LineEntry::refuse() { screen_.display().refusalTone(); }

std::string enterLine(Screen& screen, KeySource& keys) { return LineEntry(screen, keys).read(); }

}  // namespace lifeexp
