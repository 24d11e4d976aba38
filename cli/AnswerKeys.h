// Keys that type, for each question as it is asked, the answer given for its
// id; at a question with no answer left the input ends, or a default answer
// is typed. Used by --answers, and by --questions to walk the questionnaire's
// branches.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/AnswersFile.h"
#include "console/Key.h"
#include "questionnaire/RunRecord.h"

namespace lifeexp {

class AnswerKeys final : public KeySource {
public:
    // What the keys do at a question that has no answer left.
    enum class Unanswered {
        EndInput,     // the input ends there
        TypeDefault,  // "0" for a number, "no" for a text
    };

    // `record` is the run's, which names the question being asked. With
    // `refuseOverlong`, an answer longer than a line holds is not typed: it
    // ends the run as a refused answer does (RefusedAnswer), where typing it
    // would have cut it.
    AnswerKeys(const std::vector<AnswerLine>& answers, const RunRecord& record,
               Unanswered unanswered = Unanswered::EndInput, bool refuseOverlong = false);

    Key nextKey() override;

    // The answers typed, in order: indexes into `answers`.
    const std::vector<std::size_t>& typed() const { return typed_; }
    // Whether each answer was typed.
    const std::vector<bool>& used() const { return used_; }
    // The answer refused for its length, if one was.
    std::optional<std::size_t> overlong() const { return overlong_; }

private:
    // Queues the keys of the question's next answer; false when it has none.
    bool typeAnswerFor(std::size_t question);
    // Queues the keys of `answer` and Enter.
    void type(std::string_view answer);

    const std::vector<AnswerLine>& answers_;
    // For each id, its answers not yet typed, last first (the next at the back).
    std::map<int, std::vector<std::size_t>> untyped_;
    std::vector<bool> used_;
    const RunRecord& record_;
    const Unanswered unanswered_;
    const bool refuseOverlong_;
    std::optional<std::size_t> overlong_;
    std::vector<std::size_t> typed_;
    std::vector<Key> keys_;  // the answer being typed, Enter last
    std::size_t next_ = 0;
    bool ended_ = false;  // a question found no answer: the input has ended
};

}  // namespace lifeexp
