#include "cli/AnswerLog.h"

namespace lifeexp {

void AnswerLog::lineEntered(std::string_view line) {
    // Script records each question before its prompt is written, so the
    // question being asked is the record's last.
    const std::size_t question = record_.questions.empty() ? 0 : record_.questions.size() - 1;
    if (typed_.questions.size() <= question) typed_.questions.resize(question + 1);
    typed_.last = EnteredLine{question, std::string(line), false};
    ++typed_.count;
    // Taken as the answer until the console refuses it.
    replacedAnswer_ = std::exchange(typed_.questions[question].answer, std::string(line));
}

void AnswerLog::answerRefused() {
    if (!typed_.last) return;
    EnteredLine& line = *typed_.last;
    line.refused = true;
    QuestionLines& lines = typed_.questions[line.question];
    lines.answer = std::exchange(replacedAnswer_, std::nullopt);
    ++lines.refusals;
    if (lines.refused.size() < kKeptRefusals) lines.refused.push_back(line.text);
    if (refusalEndsRun_) throw RefusedAnswer{};
}

}  // namespace lifeexp
