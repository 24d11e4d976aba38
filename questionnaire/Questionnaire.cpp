#include "questionnaire/Questionnaire.h"

#include <cstdint>

#include "frame/TextOps.h"
#include "questionnaire/Sections.h"

namespace lifeexp {

namespace {

// A line of 60 dashes, always printed from the start of a line: 59 text items
// and a 60th that ends the line.
void printRule(Script& script) {
    for (int i = 0; i < 59; ++i) script.printItem(3000, "-");
    script.textLine(3000, "-");
}

// A section's heading between two rules. The heading is one text item with a
// tab between its colon and its title.
void printHeading(Script& script, int headingLine, std::string_view heading) {
    printRule(script);
    script.heading(headingLine, heading);
    printRule(script);
}

}  // namespace

int Questionnaire::currentLine() const { return state_.line; }

void Questionnaire::run(Console& console) {
    Script script(console, state_, record_);
    State& state = state_;

    script.blankLine(15);
    script.blankLine(15);
    printRule(script);
    script.textLine(20, "This program determines your life expectancy.");
    printRule(script);
    script.blankLine(25);
    script.blankLine(25);
    script.blankLine(25);

    script.textLine(60, "The following, though not validated, is based on the best");
    script.textLine(70, "scientific evidence available today.  While scientists still");
    script.textLine(80, "don't know all of the variables causing long life, they are");
    script.textLine(90, "aware of some of the phenomena that seem to be correlated with");
    script.textLine(100, "longevity.  This program is based on that data and starts with");
    script.textLine(110, "individuals at least 20 years old.");

    script.blankLine(140);
    state.age = script.askNumber(140, "What is your age in years");
    if (record_ != nullptr) record_->age = state.age;
    if (state.age < real(20)) {
        script.textLine(160, "Sorry, you must be at least 20.");
        if (record_ != nullptr) record_->turnedAway = true;
        return;
    }

    // Only the first character counts; clearing bit 32 of its code makes a
    // lower-case letter upper-case.
    script.blankLine(170);
    state.sex = script.askNonEmptyText(170, "What is your sex");
    script.at(180);
    state.sex = textOfCode(firstCode(leftPart(state.sex, 1)) & 223);
    const bool woman = state.sex == "F";
    if (record_ != nullptr) record_->woman = woman;
    script.answerReadBy({'F', "woman", "man"}, woman);

    script.at(190);
    baseTable_ = loadBaseTable();

    script.at(220);
    state.tableIndex = state.age - real(20);
    script.at(230);
    if (state.sex == "F") state.tableIndex = state.tableIndex + real(51);

    // The table ends at 70; older people, at any age, get the value for 70.
    script.blankLine(350);
    const int lastElement = state.sex == "F" ? kLastWomanElement : kLastManElement;
    const int element =
        state.tableIndex > Real::fromInteger(lastElement) ? lastElement : toIndex(state.tableIndex);
    const Real base = baseTable_[element];
    script.printLine(350, {"Your base life expectancy is", base, "years."});
    script.blankLine(360);
    script.startEstimate(360, base);

    printHeading(script, 380, "PART I:\tHEREDITY");
    runHeredity(script);
    printHeading(script, 800, "PART II:\tHEALTH AND DIET");
    runHealthAndDiet(script);
    printHeading(script, 1500, "PART III:\tEDUCATION AND OCCUPATION");
    runEducationAndOccupation(script);
    printHeading(script, 2190, "PART IV:\tLIFESTYLE");
    runLifestyle(script);

    script.blankLine(2600);
    script.blankLine(2600);
    printRule(script);
    script.printLine(2620, {"      YOUR LIFE EXPECTANCY IS", state.expectancy, "YEARS"});
    if (record_ != nullptr) record_->finalEstimate = state.expectancy;
    printRule(script);
    script.blankLine(2640);
    script.blankLine(2640);
    script.blankLine(2640);
    script.at(2999);
}

}  // namespace lifeexp
