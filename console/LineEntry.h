// The line editor of answer entry: one line of at most 255 characters, typed
// at the cursor with insert and overwrite, arrows, End, Ctrl-End, Esc and Tab.
// Keys come from a KeySource; the echo goes through the Screen, so the entry
// moves the one cursor that output goes on from.
#pragma once

#include <cstddef>
#include <string>

#include "console/Key.h"
#include "console/Screen.h"

namespace lifeexp {

inline constexpr std::size_t kMaxLineLength = 255;

// Everything one entry knows. The cell of the line's index i is the entry's
// start cell plus i, counted along the rows; the end cell (index = length) is
// always on the screen.
struct EntryState {
    std::string line;        // what has been entered, at most kMaxLineLength characters
    std::size_t cursor = 0;  // where the next character goes: 0 to line.size()
    bool insert = false;     // off at the start of every entry
    // The cell of index 0 when the entry began, and the screen's scroll count
    // then: the start moves up one row with every scroll since.
    int beginRow = 1;
    int startColumn = 0;
    long scrollsAtBegin = 0;
};

class LineEntry {
    struct Cell {
        int row;
        int column;
    };

public:
    // The entry begins at the screen's cursor.
    LineEntry(Screen& screen, KeySource& keys);

    // Takes keys until Enter and returns the whole line, with the cursor left
    // behind its last character. Ctrl-C (or an exhausted input on an empty
    // line) is the break stop: throws BreakStop. An entry that is a temporary
    // hands its line over; another keeps it in its state.
    std::string read() &;
    std::string read() &&;

    const EntryState& state() const { return state_; }
    // The row of index 0 now: the row it began on, moved up by the scrolls
    // since (an entry spans at most 8 rows, so it never reaches row 1 in
    // practice; the limit keeps it on the screen regardless).
    int startRow() const;

private:
    void takeKeysUntilEntered();
    Cell cellOf(std::size_t index) const;
    void placeCursorAt(std::size_t index);  // the screen's cursor to the cell of the index
    Key awaitKey();
    // Returns true when the key ends the entry.
    bool handle(Key key);

    // One function per key of the editor.
    void enterCharacter(std::uint8_t code);
    void enterTab();
    void deleteBefore();
    void deleteAtCursor();
    void moveLeft();
    void moveRight();
    void moveToEnd();
    void eraseToEnd();
    void restart();
    void end();

    // Shows line[index…] from its cell on, then `blanks` blanks over what the
    // line no longer covers.
    void redrawFrom(std::size_t index, std::size_t blanks);
    void refuse();

    Screen& screen_;
    KeySource& keys_;
    EntryState state_;
};

// One edited line at the screen's cursor (see LineEntry::read).
std::string enterLine(Screen& screen, KeySource& keys);

}  // namespace lifeexp
