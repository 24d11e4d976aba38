#include "cli/AnswerLog.h"

namespace lifeexp {

void AnswerLog::lineEntered(std::string_view line) {
    // Script records each question before its prompt is written, so the
    // question being asked is the record's last.
    const std::size_t question = record_.questions.empty() ? 0 : record_.questions.size() - 1;
    lines_.push_back({question, std::string(line), false});
}

void AnswerLog::answerRefused() {
    if (lines_.empty()) return;
    lines_.back().refused = true;
    if (refusalEndsRun_) throw RefusedAnswer{};
}

}  // namespace lifeexp
