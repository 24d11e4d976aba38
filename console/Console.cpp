/*
 * Puts questions on the screen and repeats each one until its answer is accepted. Both asking
 * loops go through promptForLine, which shows the prompt and returns one edited line; the taker
 * for that kind judges it, and a rejected line passes through refuseAnswer before the prompt
 * appears again. An observer is optional, so it is tested before each report.
 */
#include "console/Console.h"

#include <optional>
#include <utility>

#include "console/AnswerItems.h"
#include "console/LineEntry.h"

namespace lifeexp {

Console::Console(Display& display, KeySource& keys) : screen_(display), keys_(keys) {}

void Console::clearScreen() { screen_.clear(); }

Real Console::askNumber(std::string_view prompt) {
    for (;;) {
        const NumberAnswer answer = takeNumberAnswer(promptForLine(prompt));
        if (answer.verdict == Verdict::Accepted) return answer.value;
        // An overflow shows two rows: this word, then the redo message.
        if (answer.verdict == Verdict::Overflow) {
            writeText("Overflow");
            printNewLine();
        }
        refuseAnswer();
    }
}

std::string Console::askText(std::string_view prompt) {
    for (;;) {
        std::optional<std::string> answer = takeTextAnswer(promptForLine(prompt));
        if (answer) return std::move(*answer);
        refuseAnswer();
    }
}

std::string Console::promptForLine(std::string_view prompt) {
    // The prompt is not fitted to the row: it starts at the cursor and wraps.
    writeText(prompt);
    writeText("? ");
    std::string line = enterLine(screen_, keys_);
    printNewLine();
    // Reported before the line is judged, so a refused answer gives lineEntered first, then
    // answerRefused.
    if (observer_ != nullptr) observer_->lineEntered(line);
    return line;
}

void Console::refuseAnswer() {
    writeText("?Redo from start");
    printNewLine();
    if (observer_ != nullptr) observer_->answerRefused();
}

int Console::row() const { return screen_.row(); }
int Console::column() const { return screen_.column(); }
int Console::width() const { return screen_.width(); }
void Console::finish() { screen_.display().finish(); }

}  // namespace lifeexp
