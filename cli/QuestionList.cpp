/*
 * Describes the questions by running the questionnaire silently along each branch and merging the
 * records by question id. The text and JSON lists are two renderings of that merged list, with the
 * same helper for the condition under which a question is asked. Only the condition texts come
 * from a table; the wording, kind, section and letter test come from the records, so they follow
 * the questionnaire when it changes.
 */
#include "cli/QuestionList.h"

#include <algorithm>
#include <map>

#include "Version.h"
#include "cli/AnswerKeys.h"
#include "cli/ObservedRun.h"
#include "cli/Report.h"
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
RunRecord runAlong(const std::array<GivenAnswer, 4>& branch) {
    // The file line is 0 because these answers come from no file.
    std::vector<AnswerLine> answers;
    for (const GivenAnswer& given : branch)
        answers.push_back({0, given.id, std::string(given.answer)});
    Nowhere nowhere;
    StreamDisplay display(nowhere);
    // The run must exist before the keys, which are given its record, so that an answer can be
    // chosen by the question being asked.
    ObservedRun run({});
    AnswerKeys keys(answers, run.record(), AnswerKeys::Unanswered::TypeDefault);
    Console console(display, keys);
    runProgram(console, run);
    return run.record();
}

// A question without an entry in kConditionalQuestions counts as asked of everyone from 20, so a
// new branch in the questionnaire needs an entry there too.
std::string conditionOf(int id) {
    if (id == 140) return "always";
    for (const AskedOnlyWhen& when : kConditionalQuestions) {
        if (when.id == id) return "from 20, when " + std::string(when.condition);
    }
    return "from 20";
}

std::string readingOf(const QuestionRecord& q) {
    if (!q.test) return "a number";
    const LetterTest& test = *q.test;
    // The lower-case form is found by offset, which holds only for a capital letter: 'M' is 12
    // past 'A' and gives 'm'.
    return std::string(test.found) + " when it begins with " + test.letter + " or " +
           static_cast<char>(test.letter - 'A' + 'a') + ", else " + std::string(test.otherwise);
}

// The title of the question's section, as the run's headings give it.
std::string sectionOf(const QuestionRecord& q, const std::vector<std::string>& headings) {
    // Sections count from 1, so section 1 is headings[0]. A negative number turns into a huge one
    // in the cast and ends as null with the others out of range.
    const auto section = static_cast<std::size_t>(q.section);
    if (section == 0 || section > headings.size()) return "null";
    return screenString(sectionTitle(headings[section - 1]));
}

std::string testJson(const QuestionRecord& q) {
    if (!q.test) return "null";
    return "{\"letter\": " + screenString(std::string(1, q.test->letter)) +
           ", \"found\": " + screenString(q.test->found) +
           ", \"otherwise\": " + screenString(q.test->otherwise) + "}";
}

}  // namespace

// Branches share many questions; emplace keeps the first record found for an id and drops later
// ones. The map also yields the order by id.
std::vector<QuestionRecord> everyQuestion() {
    std::map<int, QuestionRecord> byId;
    for (const auto& branch : kBranchingAnswers) {
        for (QuestionRecord& q : runAlong(branch).questions) byId.emplace(q.line, std::move(q));
    }
    std::vector<QuestionRecord> questions;
    for (auto& [id, q] : byId) questions.push_back(std::move(q));
    return questions;
}

// Each call runs the questionnaire again along every branch, so a caller that needs the set
// repeatedly should keep it.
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
        // Pads the id to the six columns by which the lines below are indented: "140" gets three
        // blanks. A longer id would be cut.
        id.resize(6, ' ');
        lines.push_back(id + std::string(questionName(q.line)));
        wrapWords(lines, q.text, kWidth, "      ", "      ");
        wrapWords(lines, "asked: " + conditionOf(q.line), kWidth, "      ", "        ");
        wrapWords(lines, "answer: " + readingOf(q), kWidth, "      ", "        ");
    }
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string questionListJson() {
    std::string json = "{\n  \"program\": \"lifeexp\",\n  \"version\": \"" + std::string(kVersion) +
                       "\",\n  \"questions\": [";
    const std::string in = "      ";
    // One run's headings serve the questions of all branches, since section numbers are looked up
    // in this list alone.
    const std::vector<std::string> headings = runAlong(kBranchingAnswers[0]).sections;
    bool first = true;
    for (const QuestionRecord& q : everyQuestion()) {
        // The separator goes before each entry, so none trails after the last one, which JSON
        // forbids.
        json += std::string(first ? "\n" : ",\n") + "    {\n" + in +
                "\"id\": " + std::to_string(q.line) + ",\n" + in +
                "\"name\": " + screenString(questionName(q.line)) + ",\n" + in +
                "\"section\": " + sectionOf(q, headings) + ",\n" + in +
                "\"question\": " + screenString(q.text) + ",\n" + in +
                "\"kind\": " + (q.kind == AnswerKind::Number ? "\"number\"" : "\"text\"") + ",\n" +
                in + "\"asked\": " + screenString(conditionOf(q.line)) + ",\n" + in +
                "\"test\": " + testJson(q) + "\n    }";
        first = false;
    }
    return json + "\n  ]\n}\n";
}

}  // namespace lifeexp
