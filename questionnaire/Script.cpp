#include "questionnaire/Script.h"

#include "console/Blanks.h"
#include "console/FormatNumber.h"
#include "questionnaire/AnswerTests.h"

namespace lifeexp {

namespace {

constexpr int kAdjustmentColumn = 10;

// Each run of blanks as one blank, none at either end.
std::string collapseBlanks(std::string_view text) {
    std::string result;
    for (const char c : text) {
        if (!isBlank(static_cast<unsigned char>(c))) {
            result.push_back(c);
        } else if (!result.empty() && result.back() != ' ') {
            result.push_back(' ');
        }
    }
    if (!result.empty() && result.back() == ' ') result.pop_back();
    return result;
}

}  // namespace

void Script::blankLine(int line) {
    at(line);
    console_.printNewLine();
    lead_.clear();
}

void Script::textLine(int line, std::string_view text) {
    at(line);
    console_.printText(text);
    console_.printNewLine();
    noteLead(text);
}

void Script::heading(int line, std::string_view text) {
    textLine(line, text);
    record_.sections.emplace_back(text);
}

void Script::printLine(int line, std::initializer_list<PrintItem> items) {
    printItems(line, items);
    console_.printNewLine();
}

void Script::printItems(int line, std::initializer_list<PrintItem> items) {
    at(line);
    for (const PrintItem& item : items) {
        if (const auto* text = std::get_if<std::string_view>(&item)) {
            console_.printText(*text);
            noteLead(*text);
        } else {
            console_.printNumber(std::get<Real>(item));
            noteLead(formatNumber(std::get<Real>(item)).view());
        }
    }
}

void Script::printTab(int line, int column) {
    at(line);
    console_.printTab(column);
}

void Script::noteLead(std::string_view text) {
    lead_ += ' ';
    lead_ += text;
}

QuestionRecord& Script::beginQuestion(int line, std::string_view prompt, AnswerKind kind) {
    at(line);
    QuestionRecord& question = record_.questions.emplace_back();
    question.line = line;
    question.section = static_cast<int>(record_.sections.size());
    question.kind = kind;
    question.prompt = prompt;
    question.text = collapseBlanks(lead_ + " " + std::string(prompt));
    lead_.clear();
    return question;
}

std::string Script::askText(int line, std::string_view prompt) {
    beginQuestion(line, prompt, AnswerKind::Text);
    std::string answer = console_.askText(prompt);
    record_.questions.back().answered = true;
    return answer;
}

Real Script::askNumber(int line, std::string_view prompt) {
    beginQuestion(line, prompt, AnswerKind::Number);
    const Real answer = console_.askNumber(prompt);
    record_.questions.back().answered = true;
    record_.questions.back().number = answer;
    return answer;
}

std::string Script::askNonEmptyText(int line, std::string_view prompt) {
    beginQuestion(line, prompt, AnswerKind::Text);
    std::string answer;
    while ((answer = console_.askText(prompt)).empty()) console_.refuseAnswer();
    record_.questions.back().answered = true;
    return answer;
}

bool Script::isNo(std::string_view answer) {
    const bool no = lifeexp::isNo(answer);
    answerReadAs(no ? "no" : "yes");
    return no;
}

bool Script::firstLetterIs(std::string_view answer, char upperLetter) {
    const bool found = lifeexp::firstLetterIs(answer, upperLetter);
    answerReadAs((found ? "" : "not ") + std::string(1, upperLetter));
    return found;
}

void Script::answerReadAs(std::string_view reading) {
    if (!record_.questions.empty()) record_.questions.back().reading = reading;
}

void Script::startEstimate(int line, Real base) {
    at(line);
    state_.expectancy = base;
    record_.base = base;
}

void Script::applyAdjustment(const Adjustment& adjustment) {
    beginAdjustmentLine(adjustment.line);
    console_.printText(adjustment.label);
    adjustment_->label = adjustment.label;
    if (!adjustment.change) {
        endAdjustmentLine(state_.expectancy);
        return;
    }
    endAdjustmentLine(state_.expectancy + *adjustment.change);
}

void Script::beginAdjustmentLine(int line) {
    at(line);
    // Recorded with the question whose answer it follows, before anything in
    // it can stop the run.
    std::optional<AdjustmentRecord>& slot =
        record_.questions.empty() ? unrecorded_ : record_.questions.back().adjustment;
    adjustment_ = &slot.emplace(AdjustmentRecord{line, "", {}, state_.expectancy, {}});
    lead_.clear();
    console_.printTab(kAdjustmentColumn);
    console_.printNumber(state_.expectancy);
}

void Script::beginOperandLine(int line, std::string_view operatorText, Real operand) {
    beginAdjustmentLine(line);
    console_.printText(operatorText);
    console_.printNumber(operand);
    console_.printText("=");
    adjustment_->label = operatorText;
    adjustment_->operand = operand;
}

void Script::endAdjustmentLine(Real newValue) {
    console_.printNumber(newValue);
    console_.printNewLine();
    state_.expectancy = newValue;
    adjustment_->after = newValue;
}

}  // namespace lifeexp
