// The console that the questionnaire is written against: the print items of
// the row model and the two ways of asking. One cursor is shared by output
// and answer entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/AnswerObserver.h"
#include "console/Display.h"
#include "console/Key.h"
#include "console/Screen.h"
#include "real/Real.h"

namespace lifeexp {

class Console {
public:
    // The row width is the display's (80 or 40).
    Console(Display& display, KeySource& keys);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Start-up: the display cleared, the cursor at row 1, column 0.
    void clearScreen();

    // Print items: each with the fit test, the row left open.
    void printText(std::string_view text) { screen_.printText(text); }
    void printNumber(Real value) { screen_.printNumber(value); }  // its text and one blank
    void printTab(int column) { screen_.printTab(column); }
    void printNewLine() { screen_.printNewLine(); }

    // Character output without the fit test (prompts, messages): each
    // character through writeChar.
    void writeChar(std::uint8_t code) { screen_.writeChar(code); }
    void writeText(std::string_view text) { screen_.writeText(text); }

    // The prompt, "? ", one edited line; asked again until the line holds
    // exactly one item of the kind. The cursor is at the start of a row after.
    // Ctrl-C at the entry throws BreakStop.
    Real askNumber(std::string_view prompt);
    std::string askText(std::string_view prompt);

    // "?Redo from start" on a row of its own: an answer refused. The asking
    // operations use it, and so does a caller that refuses an answer they
    // accepted (an empty one where a first character is needed).
    void refuseAnswer();

    // The run is ending: everything written is shown, and the display's
    // cursor is left normal and visible.
    void finish();

    // From now on the observer hears of every line entered and every refusal.
    void observeAnswers(AnswerObserver& observer) { observer_ = &observer; }

    int row() const;     // 1 to 24
    int column() const;  // C: 0 to width − 1
    int width() const;

private:
    // Prompt, "? ", the entry and the new line after it; returns the line.
    std::string promptForLine(std::string_view prompt);

    Screen screen_;
    KeySource& keys_;
    AnswerObserver* observer_ = nullptr;
};

}  // namespace lifeexp
