// Told of every answer line the console takes and of every refusal, in the
// order they happen: what was typed, for a record of the run kept outside
// the questionnaire.
#pragma once

#include <string_view>

namespace lifeexp {

class AnswerObserver {
public:
    virtual ~AnswerObserver() = default;
    // A line was entered (with Enter, or taken at the end of the input) and
    // its new line printed.
    virtual void lineEntered(std::string_view line) = 0;
    // The line entered last was refused: "?Redo from start" is on the screen
    // and the question is about to be asked again. May throw to end the run.
    virtual void answerRefused() = 0;
};

}  // namespace lifeexp
