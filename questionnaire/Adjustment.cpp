/*
 * Prints the adjustment line item by item and, where the value changes, stores it in the script's
 * state only after the whole line is out. Until then the state holds the old estimate.
 */
#include "questionnaire/Adjustment.h"

namespace lifeexp {

namespace {

constexpr int kAdjustmentColumn = 10;

}  // namespace

void applyAdjustment(Script& script, std::string_view label, Real change) {
    Console& console = script.console;
    console.printTab(kAdjustmentColumn);
    console.printNumber(script.state.expectancy);
    console.printText(label);
    // The label is printed as given and not checked against `change`: from 70, "+2=" with 2 shows
    // 70 and 72, so callers must keep the two in step.
    const Real newValue = script.state.expectancy + change;
    console.printNumber(newValue);
    console.printNewLine();
    script.state.expectancy = newValue;
}

void applyAdjustment(Script& script, std::string_view label) {
    Console& console = script.console;
    console.printTab(kAdjustmentColumn);
    console.printNumber(script.state.expectancy);
    console.printText(label);
    console.printNumber(script.state.expectancy);
    console.printNewLine();
}

void applyOperandAdjustment(Script& script, std::string_view operatorText, Real operand,
                            const std::function<Real()>& newValue) {
    Console& console = script.console;
    console.printTab(kAdjustmentColumn);
    console.printNumber(script.state.expectancy);
    console.printText(operatorText);
    console.printNumber(operand);
    console.printText("=");
    // Must stay below the "=": a stop in newValue() then leaves the items before it on the screen.
    const Real value = newValue();
    console.printNumber(value);
    console.printNewLine();
    script.state.expectancy = value;
}

}  // namespace lifeexp
