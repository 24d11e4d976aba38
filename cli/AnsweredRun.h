// A whole run of the questionnaire, observed, its keys typed from the lines
// of an answers file as each question is asked (cli/AnswerKeys.h): what
// --answers runs, and what --batch runs for each respondent, so that a
// respondent's row is exactly what --answers gives for the same answers.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "cli/AnswersFile.h"
#include "cli/ObservedRun.h"
#include "console/Display.h"

namespace lifeexp {

struct AnsweredRun {
    RunResult result;
    std::vector<std::size_t> typed;       // the answers typed, in order (AnswerKeys::typed)
    std::vector<bool> used;               // whether each answer was typed
    std::optional<std::size_t> overlong;  // with --strict, the answer refused for its length
};

// Runs the questionnaire on `display`; a question with no answer left is the
// end of the input. With --strict an answer longer than a line holds is
// refused (AnswerKeys).
AnsweredRun runAnswered(Display& display, const std::vector<AnswerLine>& answers,
                        ObservedRun::Settings settings);

}  // namespace lifeexp
