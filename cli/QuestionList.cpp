#include "cli/QuestionList.h"

#include <algorithm>
#include <map>

#include "cli/AnswerKeys.h"
#include "cli/ObservedRun.h"
#include "cli/WrapText.h"
#include "platform/ByteSink.h"
#include "platform/StreamDisplay.h"
#include "questionnaire/Questions.h"

namespace lifeexp {

namespace {

constexpr std::size_t kWidth = 79;  // a terminal of 80 columns

// Output that is shown nowhere.
class Nowhere final : public ByteSink {
public:
    void write(std::string_view) override {}
};

// One run with `answers`, shown nowhere; its record.
RunRecord runWith(const std::vector<AnswerLine>& answers) {
    Nowhere nowhere;
    StreamDisplay display(nowhere);
    ObservedRun run({});
    AnswerKeys keys(answers, run.record());
    Console console(display, keys);
    runProgram(console, run);
    return run.record();
}

// The questions of a complete run along one branch: each question that
// finds no answer gets "0" or "no" and the run starts again. (A run asks
// fewer than 30 questions; the bound only keeps a refused answer from
// looping.)
std::vector<QuestionRecord> questionsAlong(const std::array<GivenAnswer, 4>& branch) {
    std::vector<AnswerLine> answers;
    for (const GivenAnswer& given : branch)
        answers.push_back({0, given.id, std::string(given.answer)});
    for (int runs = 0; runs < 100; ++runs) {
        const RunRecord record = runWith(answers);
        if (record.finalEstimate || record.questions.empty()) return record.questions;
        const QuestionRecord& last = record.questions.back();
        if (last.answered) return record.questions;  // ended otherwise: nothing more to find
        answers.push_back({0, last.line, last.kind == AnswerKind::Number ? "0" : "no"});
    }
    return {};
}

std::string conditionOf(int id) {
    if (id == 140) return "always";
    for (const AskedOnlyWhen& when : kConditionalQuestions) {
        if (when.id == id) return "from 20, when " + std::string(when.condition);
    }
    return "from 20";
}

std::string readingOf(const QuestionRecord& q) {
    if (q.kind == AnswerKind::Number) return "a number";
    if (q.reading == "woman" || q.reading == "man") {
        return "a woman when it begins with F or f, else a man";
    }
    if (q.reading == "yes" || q.reading == "no") {
        return "no when it begins with N or n, else yes";
    }
    const char letter = q.reading.back();
    return std::string("by whether it begins with ") + letter + " or " +
           static_cast<char>(letter - 'A' + 'a');
}

}  // namespace

std::vector<QuestionRecord> everyQuestion() {
    std::map<int, QuestionRecord> byId;
    for (const auto& branch : kBranchingAnswers) {
        for (QuestionRecord& q : questionsAlong(branch)) byId.emplace(q.line, std::move(q));
    }
    std::vector<QuestionRecord> questions;
    for (auto& [id, q] : byId) questions.push_back(std::move(q));
    return questions;
}

std::set<int> questionIds() {
    std::set<int> ids;
    for (const QuestionRecord& q : everyQuestion()) ids.insert(q.line);
    return ids;
}

std::string questionListText() {
    std::string text =
        "The questions, by id. An answers file (--answers) holds one ID=ANSWER a line,\n"
        "such as 140=40; the answer is typed as it stands.\n";
    std::vector<std::string> lines;
    for (const QuestionRecord& q : everyQuestion()) {
        lines.emplace_back();
        std::string id = std::to_string(q.line);
        id.resize(6, ' ');
        wrapWords(lines, q.text, kWidth, id, "      ");
        wrapWords(lines, "asked: " + conditionOf(q.line), kWidth, "      ", "        ");
        wrapWords(lines, "answer: " + readingOf(q), kWidth, "      ", "        ");
    }
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace lifeexp
