// Every answer line the console took, kept beside the run's record: which
// question it was typed for, and whether it was refused. With --strict the
// first refusal ends the run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/AnswerObserver.h"
#include "questionnaire/RunRecord.h"

namespace lifeexp {

struct EnteredLine {
    std::size_t question = 0;  // index into the record's questions
    std::string text;          // as typed, in the screen's character set
    bool refused = false;
};

// Thrown by the log at the first refusal when refusals end the run.
struct RefusedAnswer {};

class AnswerLog final : public AnswerObserver {
public:
    AnswerLog(const RunRecord& record, bool refusalEndsRun)
        : record_(record), refusalEndsRun_(refusalEndsRun) {}

    void lineEntered(std::string_view line) override;
    void answerRefused() override;

    // In the order they were typed; the n-th is input line n + 1.
    const std::vector<EnteredLine>& lines() const { return lines_; }
    // The lines moved out, once the run is over.
    std::vector<EnteredLine> takeLines() { return std::move(lines_); }

private:
    const RunRecord& record_;
    const bool refusalEndsRun_;
    std::vector<EnteredLine> lines_;
};

}  // namespace lifeexp
