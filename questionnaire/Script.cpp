#include "questionnaire/Script.h"

namespace lifeexp {

namespace {

constexpr int kAdjustmentColumn = 10;

}  // namespace

void Script::blankLine(int line) {
    at(line);
    console_.printNewLine();
}

void Script::textLine(int line, std::string_view text) {
    at(line);
    console_.printText(text);
    console_.printNewLine();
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
}

void Script::printTab(int line, int column) {
    at(line);
    console_.printTab(column);
}

std::string Script::askText(int line, std::string_view prompt) {
    at(line);
    return console_.askText(prompt);
}

Real Script::askNumber(int line, std::string_view prompt) {
    at(line);
    return console_.askNumber(prompt);
}

std::string Script::askNonEmptyText(int line, std::string_view prompt) {
    std::string answer;
    while ((answer = askText(line, prompt)).empty()) console_.refuseAnswer();
    return answer;
}

void Script::applyAdjustment(const Adjustment& adjustment) {
    beginAdjustmentLine(adjustment.line);
    console_.printText(adjustment.label);
    if (!adjustment.change) {
        console_.printNumber(state_.expectancy);
        console_.printNewLine();
        return;
    }
    endAdjustmentLine(state_.expectancy + *adjustment.change);
}

void Script::beginAdjustmentLine(int line) {
    at(line);
    console_.printTab(kAdjustmentColumn);
    console_.printNumber(state_.expectancy);
}

void Script::beginOperandLine(int line, std::string_view operatorText, Real operand) {
    beginAdjustmentLine(line);
    console_.printText(operatorText);
    console_.printNumber(operand);
    console_.printText("=");
}

void Script::endAdjustmentLine(Real newValue) {
    console_.printNumber(newValue);
    console_.printNewLine();
    state_.expectancy = newValue;
}

}  // namespace lifeexp
