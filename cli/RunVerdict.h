// What the end of a run means beyond its transcript: with --strict the exit
// status and the one line on standard error that names why, and after a run
// with --answers the answers that were never typed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/AnswersFile.h"
#include "cli/ObservedRun.h"

namespace lifeexp {

// Where the lines typed came from, to name them.
struct TypedFrom {
    // Standard input when `answers` is null; else the answers file's name as
    // shown, its answers, which of them were typed (in order, one per typed
    // line) and whether each was used.
    std::string answersName;
    const std::vector<AnswerLine>* answers = nullptr;
    std::vector<std::size_t> typed;
    std::vector<bool> used;
    std::optional<std::size_t> overlong;  // the answer refused for its length
    // What an answer's place (AnswerLine::fileLine) counts: "line" in an
    // answers file, "column" in a row of a table of respondents.
    std::string_view place = "line";
};

struct StrictVerdict {
    int status = 0;
    std::string message;  // without "lifeexp: "; empty for the questionnaire's own ends
};

StrictVerdict strictVerdict(const RunResult& result, const TypedFrom& from);

// After a run to the final estimate, a line for each answer of the file that
// was not typed (without "lifeexp: "); none otherwise, since an earlier end
// leaves the rest unasked anyway.
std::vector<std::string> unusedAnswers(const RunResult& result, const TypedFrom& from);

}  // namespace lifeexp
