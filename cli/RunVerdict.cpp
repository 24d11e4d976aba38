/*
 * Translates a run's result into messages for standard error and, for strict runs, an exit status.
 * strictVerdict() picks the status by the kind of ending and names the place and question
 * concerned; unusedAnswers() compares the answers file with what was used. Both rely on TypedFrom
 * to trace a typed line back to its source, so its lists must belong to the same run as the
 * result.
 */
#include "cli/RunVerdict.h"

#include "cli/ExitStatus.h"
#include "cli/Shown.h"
#include "console/AnswerItems.h"
#include "console/LineEntry.h"
#include "frame/Frame.h"

namespace lifeexp {

namespace {

// "input line 4", or "answers.txt line 12": where the n-th typed line came from.
std::string whereTyped(const TypedFrom& from, std::size_t n) {
    if (from.answers == nullptr) return "input line " + std::to_string(n + 1);
    const AnswerLine& answer = (*from.answers)[from.typed[n]];
    return from.answersName + " " + std::string(from.place) + " " + std::to_string(answer.fileLine);
}

// Why the console refused the line, as the answer readers tell it.
std::string refusalReason(const QuestionRecord& question, const std::string& line) {
    // Call this only for a refused line. The line is read again to learn the reason, so a number
    // answer that did not overflow can only have been no number.
    if (question.kind == AnswerKind::Number) {
        return takeNumberAnswer(line).verdict == Verdict::Overflow ? "is too large a number"
                                                                   : "is not a number";
    }
    // A line that reads as one text answer and was refused all the same is taken to be empty.
    return takeTextAnswer(line) ? "is empty" : "is not one answer";
}

// "question 520 (What is/was your father's age)".
std::string questionNamed(const RunRecord& record, std::size_t question) {
    const QuestionRecord& q = record.questions[question];
    return "question " + std::to_string(q.line) + " (" + shownScreenText(q.text) + ")";
}

// An answer of the file that is longer than a line holds, at the question
// being asked.
StrictVerdict overlongVerdict(const RunRecord& record, const TypedFrom& from, std::size_t index) {
    // `index` counts the file's answers, not the typed lines, so it does not go through
    // from.typed.
    const AnswerLine& answer = (*from.answers)[index];
    return {kRefusedStatus, from.answersName + " " + std::string(from.place) + " " +
                                std::to_string(answer.fileLine) +
                                ": the answer is longer than the " +
                                std::to_string(kMaxLineLength) + " characters a line holds (" +
                                shownScreenText(record.questions.back().text) + ")"};
}

}  // namespace

StrictVerdict strictVerdict(const RunResult& result, const TypedFrom& from) {
    const RunRecord& record = result.record;
    // The last recorded question is the one at which the run broke off or its input ended.
    const std::size_t last = record.questions.empty() ? 0 : record.questions.size() - 1;
    switch (result.ending.kind) {
        case EndingKind::Estimate:
        case EndingKind::UnderTwenty:
            break;
        case EndingKind::Refused: {
            // This must come first: an overlong answer is found by its own index, whereas the code
            // below names the last typed line and needs one to exist.
            if (from.overlong) return overlongVerdict(record, from, *from.overlong);
            const EnteredLine& line = *result.typed.last;
            const QuestionRecord& question = record.questions[line.question];
            return {kRefusedStatus, whereTyped(from, result.typed.count - 1) + ": " +
                                        quotedScreenText(line.text) + " " +
                                        refusalReason(question, line.text) + " (" +
                                        shownScreenText(question.text) + ")"};
        }
        case EndingKind::EndOfInput:
            if (from.answers != nullptr) {
                return {kInputEndedStatus,
                        from.answersName + " has no answer for " + questionNamed(record, last)};
            }
            return {kInputEndedStatus, "the input ended at " + questionNamed(record, last)};
        case EndingKind::Break:
            return {kInputEndedStatus, "the run was broken off at " + questionNamed(record, last)};
        case EndingKind::Stop:
            return {kRunStopStatus, std::string(stopMessage(result.ending.code)) + " in line " +
                                        std::to_string(result.ending.line)};
    }
    // Reached by the two ends that are the questionnaire's own; the empty message means there is
    // nothing to print.
    return {kRunEndedStatus, {}};
}

std::vector<std::string> unusedAnswers(const RunResult& result, const TypedFrom& from) {
    std::vector<std::string> lines;
    if (from.answers == nullptr || result.ending.kind != EndingKind::Estimate) return lines;
    for (std::size_t i = 0; i < from.answers->size(); ++i) {
        // used[i] belongs to answer i, so the two lists must be equally long.
        if (from.used[i]) continue;
        const AnswerLine& answer = (*from.answers)[i];
        // Separates the two reasons: if 140 is answered on two lines and the second is left over,
        // the question was asked and the earlier line took it; an id absent from the record was
        // not asked.
        bool asked = false;
        for (const QuestionRecord& q : result.record.questions)
            asked = asked || q.line == answer.id;
        lines.push_back(from.answersName + " " + std::string(from.place) + " " +
                        std::to_string(answer.fileLine) + ": the answer to " +
                        std::to_string(answer.id) + " was not used (" +
                        (asked ? "an earlier " + std::string(from.place) + " answered it"
                               : "the question was not asked") +
                        ")");
    }
    return lines;
}

}  // namespace lifeexp
