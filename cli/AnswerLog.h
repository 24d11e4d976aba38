// The answer lines the console took, kept beside the run's record by the
// question they were typed for: the answer read, and of the lines refused
// before it the first few and how many in all, so that what is kept stays
// small however many lines are refused. With --strict the first refusal ends
// the run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/AnswerObserver.h"
#include "questionnaire/RunRecord.h"

namespace lifeexp {

// Refused lines kept for each question: enough to see what went wrong.
inline constexpr std::size_t kKeptRefusals = 10;

// The lines typed for one question, as typed, in the screen's character set.
struct QuestionLines {
    std::vector<std::string> refused;   // the first kKeptRefusals refused
    std::size_t refusals = 0;           // every line refused
    std::optional<std::string> answer;  // the last line not refused
};

struct EnteredLine {
    std::size_t question = 0;  // index into the record's questions
    std::string text;
    bool refused = false;
};

struct TypedLines {
    std::vector<QuestionLines> questions;  // by index into the record's questions
    std::size_t count = 0;                 // every line typed; the last is input line `count`
    std::optional<EnteredLine> last;

    // The lines of question `index`; none for a question not yet reached.
    const QuestionLines& of(std::size_t index) const {
        static const QuestionLines none;
        return index < questions.size() ? questions[index] : none;
    }
};

// Thrown by the log at the first refusal when refusals end the run.
struct RefusedAnswer {};

class AnswerLog final : public AnswerObserver {
public:
    AnswerLog(const RunRecord& record, bool refusalEndsRun)
        : record_(record), refusalEndsRun_(refusalEndsRun) {}

    void lineEntered(std::string_view line) override;
    void answerRefused() override;

    const TypedLines& typed() const { return typed_; }
    // The lines moved out, once the run is over.
    TypedLines takeTyped() { return std::move(typed_); }

private:
    const RunRecord& record_;
    const bool refusalEndsRun_;
    TypedLines typed_;
    // The answer that the last line replaced, put back when it is refused.
    std::optional<std::string> replacedAnswer_;
};

}  // namespace lifeexp
