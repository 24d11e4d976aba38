/*
 * Makes each drawing call twice, first on the row model and then on the terminal display, and
 * plays the bytes the display sent into the VT screen. The sink keeps all bytes, and fed_ marks
 * how far the VT has read them. difference() then compares the two screens, and the cursor as well
 * while awaiting_ is set, which holds only until the next call that feeds the VT.
 */
#include "support/TerminalOnVt.h"

#include "platform/Cp437.h"

namespace lifeexp::testing {

namespace {

std::string utf8(char32_t codePoint) {
    std::string text;
    appendUtf8(text, codePoint);
    return text;
}

}  // namespace

TerminalOnVt::TerminalOnVt(int width, int vtColumns, int vtRows)
    : model_(width), terminal_(sink_, width), vt_(vtColumns, vtRows) {}

// Only the bytes from fed_ on are new to the VT. The wait ends here too, since after another call
// the cursor may rightly stand elsewhere.
void TerminalOnVt::feedTheVt() {
    vt_.feed(std::string_view(sink_.text()).substr(fed_));
    fed_ = sink_.text().size();
    awaiting_.reset();
}

void TerminalOnVt::clear() {
    model_.clear();
    terminal_.clear();
    feedTheVt();
}

void TerminalOnVt::writeCell(int row, int column, std::uint8_t code) {
    model_.writeCell(row, column, code);
    terminal_.writeCell(row, column, code);
    feedTheVt();
}

void TerminalOnVt::writeCells(int row, int column, std::span<const std::uint8_t> codes) {
    model_.writeCells(row, column, codes);
    terminal_.writeCells(row, column, codes);
    feedTheVt();
}

void TerminalOnVt::advanceLine(int row) {
    model_.advanceLine(row);
    terminal_.advanceLine(row);
    feedTheVt();
}

void TerminalOnVt::moveCursor(int row, int column) {
    model_.moveCursor(row, column);
    terminal_.moveCursor(row, column);
    feedTheVt();
}

void TerminalOnVt::bell() {
    model_.bell();
    terminal_.bell();
    feedTheVt();
}

void TerminalOnVt::refusalTone() {
    model_.refusalTone();
    terminal_.refusalTone();
    feedTheVt();
}

void TerminalOnVt::beginEntry(int row, int column) {
    model_.beginEntry(row, column);
    terminal_.beginEntry(row, column);
    feedTheVt();
}

void TerminalOnVt::endEntry() {
    model_.endEntry();
    terminal_.endEntry();
    feedTheVt();
}

void TerminalOnVt::awaitKey(CursorShape shape) {
    model_.awaitKey(shape);
    terminal_.awaitKey(shape);
    feedTheVt();
    // Set after the feed, which would clear it.
    awaiting_ = shape;
}

void TerminalOnVt::keyArrived() {
    model_.keyArrived();
    terminal_.keyArrived();
    feedTheVt();
}

void TerminalOnVt::finish() {
    model_.finish();
    terminal_.finish();
    feedTheVt();
}

void TerminalOnVt::resize(int vtColumns) {
    vt_ = VtScreen(vtColumns, vt_.rows());
    // The earlier bytes were meant for the old VT. Skipping them before the display is told leaves
    // the new one just the redraw.
    fed_ = sink_.text().size();
    scrollsBeforeTheVt_ = model_.scrolls;
    cut_ = vtColumns < 40 && vtColumns < model_.width();
    // The key wait outlasts the resize, but feedTheVt() forgets it, so it is kept here and put
    // back.
    const std::optional<CursorShape> awaiting = awaiting_;
    terminal_.resize(vtColumns);
    feedTheVt();
    awaiting_ = awaiting;
}

// Reports the first mismatch only. With 3 model scrolls, 1 on the VT and none before it came, the
// offset is 3 - 0 - 1 - 1 = 1, so model row 1 is looked up on VT row 2.
std::string TerminalOnVt::difference() const {
    // Cut rows are drawn from the VT's top row at every key wait.
    const int offset = cut_ ? -1 : model_.scrolls - scrollsBeforeTheVt_ - vt_.scrolled() - 1;
    const int columns = cut_ ? vt_.columns() : model_.width();
    std::string found;
    for (int row = 1; row <= kTextRows && found.empty(); ++row) {
        const int vtRow = row + offset;
        if (vtRow < 0 || vtRow >= vt_.rows()) {
            found = "row " + std::to_string(row) + " is not on the VT (its row " +
                    std::to_string(vtRow) + ")";
            break;
        }
        for (int column = 0; column < columns; ++column) {
            // Through std::uint8_t, because a plain char may be negative for codes from 128 up.
            const auto code = static_cast<std::uint8_t>(model_.row(row)[column]);
            if (vt_.cell(vtRow, column) != cp437Glyph(code)) {
                found = "cell " + std::to_string(row) + "," + std::to_string(column) + " shows " +
                        utf8(vt_.cell(vtRow, column)) + ", not " + utf8(cp437Glyph(code));
                break;
            }
        }
    }
    if (found.empty() && awaiting_) {
        const FakeDisplay::Position cursor = model_.cursor();
        const int style = *awaiting_ == CursorShape::Block ? 1 : 3;
        // Past a cut edge, as column 35 on a VT of 30, the cursor must be hidden. Elsewhere the
        // pending wrap is checked besides the position, because a glyph in the last column leaves
        // the cursor there with the same coordinates.
        if (cursor.column >= columns) {
            if (vt_.cursorVisible()) found = "the cursor shows beyond the cut";
        } else if (vt_.cursorRow() != cursor.row + offset || vt_.cursorColumn() != cursor.column ||
                   vt_.wrapPending()) {
            // Both pairs give the expected place, in the model's rows and then in the VT's;
            // describe() adds where the cursor really is.
            found = "the cursor is not at " + std::to_string(cursor.row) + "," +
                    std::to_string(cursor.column) + " (the VT's " +
                    std::to_string(cursor.row + offset) + "," + std::to_string(cursor.column) + ")";
        } else if (!vt_.cursorVisible()) {
            found = "the cursor is hidden at a key wait";
        } else if (vt_.cursorStyle() != style) {
            found = "the cursor's style is " + std::to_string(vt_.cursorStyle()) + ", not " +
                    std::to_string(style);
        }
    }
    // Returned before the screen is appended, as callers take an empty string for agreement.
    if (found.empty()) return found;
    return found + "\n" + vt_.describe();
}

}  // namespace lifeexp::testing
