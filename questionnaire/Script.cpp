/*
 * Carries out the questionnaire's steps on the console and, when there is a record, notes each one
 * in it. Printed text gathers in lead_ until a question takes it as its own text, and the reading
 * and adjustment that follow go to the latest question in the record. An adjustment line opens
 * with the estimate from state_, prints what the change is, then stores and prints the new
 * estimate. Each printing step sets the current line number before it touches the console, so a
 * stop is reported against the right line.
 */
#include "questionnaire/Script.h"

#include "console/Blanks.h"
#include "console/FormatNumber.h"
#include "questionnaire/AnswerTests.h"

namespace lifeexp {

namespace {

constexpr int kAdjustmentColumn = 10;

// Each run of blanks as one blank, none at either end.
std::string collapseBlanks(std::string_view text) {
    // A blank is kept only after a non-blank, so leading ones vanish and a run leaves one; at most
    // one can remain at the end. "  A  B " becomes "A B ", then "A B".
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
    blankLineWithinQuestion(line);
    lead_.clear();
}

void Script::blankLineWithinQuestion(int line) {
    at(line);
    console_.printNewLine();
}

void Script::textLine(int line, std::string_view text) {
    at(line);
    console_.printText(text);
    console_.printNewLine();
    if (record_ != nullptr) noteLead(text);
}

void Script::heading(int line, std::string_view text) {
    textLine(line, text);
    // textLine has also put the heading into lead_, where it stays until a blank line, a question
    // or an adjustment line clears it.
    if (record_ != nullptr) record_->sections.emplace_back(text);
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
        } else {
            console_.printNumber(std::get<Real>(item));
        }
    }
    if (record_ != nullptr) noteLead(items);
}

void Script::printItem(int line, std::string_view text) {
    at(line);
    console_.printText(text);
    if (record_ != nullptr) noteLead(text);
}

void Script::printTab(int line, int column) {
    at(line);
    // Not noted in lead_: noteLead puts a blank before every piece anyway.
    console_.printTab(column);
}

void Script::noteLead(std::string_view text) {
    lead_ += ' ';
    lead_ += text;
}

void Script::noteLead(std::initializer_list<PrintItem> items) {
    for (const PrintItem& item : items) {
        if (const auto* text = std::get_if<std::string_view>(&item)) {
            noteLead(*text);
        } else {
            // The formatted number is a temporary that lives until this call returns, by which
            // time noteLead has copied its text.
            noteLead(formatNumber(std::get<Real>(item)).view());
        }
    }
}

void Script::beginQuestion(int line, std::string_view prompt, AnswerKind kind) {
    at(line);
    if (record_ == nullptr) return;
    // Added before the console asks, so a run that ends at the prompt still shows the question,
    // with answered false.
    QuestionRecord& question = record_->questions.emplace_back();
    question.line = line;
    question.section = static_cast<int>(record_->sections.size());
    question.kind = kind;
    noteLead(prompt);
    question.text = collapseBlanks(lead_);
    lead_.clear();
}

void Script::endQuestion(std::optional<Real> number) {
    if (record_ == nullptr) return;
    QuestionRecord& question = record_->questions.back();
    question.answered = true;
    question.number = number;
}

std::string Script::askText(int line, std::string_view prompt) {
    beginQuestion(line, prompt, AnswerKind::Text);
    std::string answer = console_.askText(prompt);
    endQuestion(std::nullopt);
    return answer;
}

Real Script::askNumber(int line, std::string_view prompt) {
    beginQuestion(line, prompt, AnswerKind::Number);
    const Real answer = console_.askNumber(prompt);
    endQuestion(answer);
    return answer;
}

std::string Script::askNonEmptyText(int line, std::string_view prompt) {
    beginQuestion(line, prompt, AnswerKind::Text);
    // Refused empty answers stay within one record, since beginQuestion ran once, before the loop.
    std::string answer;
    while ((answer = console_.askText(prompt)).empty()) console_.refuseAnswer();
    endQuestion(std::nullopt);
    return answer;
}

bool Script::isNo(std::string_view answer) {
    // The qualified name reaches the free function; a bare isNo would find this member and call
    // itself without end.
    const bool no = lifeexp::isNo(answer);
    answerReadBy({'N', "no", "yes"}, no);
    return no;
}

bool Script::firstLetterIs(std::string_view answer, const LetterTest& test) {
    const bool found = lifeexp::firstLetterIs(answer, test.letter);
    answerReadBy(test, found);
    return found;
}

void Script::answerReadBy(const LetterTest& test, bool found) {
    if (record_ != nullptr && !record_->questions.empty()) {
        QuestionRecord& question = record_->questions.back();
        question.test = test;
        question.reading = found ? test.found : test.otherwise;
    }
}

void Script::startEstimate(int line, Real base) {
    at(line);
    state_.expectancy = base;
    if (record_ != nullptr) record_->base = base;
}

void Script::applyAdjustment(const Adjustment& adjustment) {
    beginAdjustmentLine(adjustment.line);
    console_.printText(adjustment.label);
    if (adjustment_ != nullptr) adjustment_->label = adjustment.label;
    if (!adjustment.change) {
        // The unchanged form prints the estimate again as it is.
        endUnchangedLine();
        return;
    }
    endAdjustmentLine(*adjustment.change);
}

void Script::beginAdjustmentLine(int line) {
    at(line);
    // Recorded with the question whose answer it follows, before anything in
    // it can stop the run.
    if (record_ != nullptr) {
        std::optional<AdjustmentRecord>& slot =
            record_->questions.empty() ? unrecorded_ : record_->questions.back().adjustment;
        // Points into the question's record, which may move when the next question is added; every
        // adjustment line therefore sets it afresh.
        adjustment_ = &slot.emplace(AdjustmentRecord{line, "", {}, state_.expectancy, {}, {}});
    }
    // The console is called directly from here on, so nothing of this line enters the next
    // question's text.
    lead_.clear();
    console_.printTab(kAdjustmentColumn);
    console_.printNumber(state_.expectancy);
}

void Script::beginOperandLine(int line, std::string_view operatorText, Real operand) {
    beginAdjustmentLine(line);
    console_.printText(operatorText);
    console_.printNumber(operand);
    console_.printText("=");
    if (adjustment_ != nullptr) {
        adjustment_->label = operatorText;
        adjustment_->operand = operand;
    }
}

void Script::endAdjustmentLine(Real change) {
    // Stored before the sum, which may overflow: the record then keeps the change but has no
    // after. With 70 and a change of -3, before is 70 and after is 67.
    if (adjustment_ != nullptr) adjustment_->change = change;
    printNewEstimate(state_.expectancy + change);
}

void Script::endUnchangedLine() {
    // Zero rather than none, because none means that the run stopped before the change was known.
    if (adjustment_ != nullptr) adjustment_->change = real(0);
    printNewEstimate(state_.expectancy);
}

void Script::printNewEstimate(Real newValue) {
    console_.printNumber(newValue);
    console_.printNewLine();
    state_.expectancy = newValue;
    if (adjustment_ != nullptr) adjustment_->after = newValue;
}

}  // namespace lifeexp
