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

// The questions of one run along a branch, shown nowhere: the branch's
// answers where it has them, "0" or "no" for every other question.
std::vector<QuestionRecord> questionsAlong(const std::array<GivenAnswer, 4>& branch) {
    std::vector<AnswerLine> answers;
    for (const GivenAnswer& given : branch)
        answers.push_back({0, given.id, std::string(given.answer)});
    Nowhere nowhere;
    StreamDisplay display(nowhere);
    ObservedRun run({});
    AnswerKeys keys(answers, run.record(), AnswerKeys::Unanswered::TypeDefault);
    Console console(display, keys);
    runProgram(console, run);
    return run.record().questions;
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
        "The questions, by id and name. An answers file (--answers) holds one\n"
        "QUESTION=ANSWER a line, the question by its id or its name, such as 140=40 or\n"
        "age=40; the answer is typed as it stands.\n";
    std::vector<std::string> lines;
    for (const QuestionRecord& q : everyQuestion()) {
        lines.emplace_back();
        std::string id = std::to_string(q.line);
        id.resize(6, ' ');
        lines.push_back(id + std::string(questionName(q.line)));
        wrapWords(lines, q.text, kWidth, "      ", "      ");
        wrapWords(lines, "asked: " + conditionOf(q.line), kWidth, "      ", "        ");
        wrapWords(lines, "answer: " + readingOf(q), kWidth, "      ", "        ");
    }
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace lifeexp
