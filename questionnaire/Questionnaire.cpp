#include "questionnaire/Questionnaire.h"

#include <cstdint>

#include "frame/TextOps.h"
#include "questionnaire/Adjustment.h"
#include "questionnaire/Sections.h"

namespace lifeexp {

namespace {

// A line of 60 dashes, always printed from the start of a line.
void printRule(Script& script) {
    script.at(3000);
    for (int i = 0; i < 59; ++i) script.console.printText("-");
    script.textLine("-");
}

// A section's heading between two rules. The heading is one text item with a
// tab between its colon and its title.
void printHeading(Script& script, int ruleLine, int headingLine, std::string_view heading) {
    script.at(ruleLine);
    printRule(script);
    script.at(headingLine);
    script.textLine(heading);
    printRule(script);
}

}  // namespace

int Questionnaire::currentLine() const { return state_.line; }

void Questionnaire::run(Console& console) {
    Script script{console, state_};
    State& state = state_;

    script.at(15);
    script.blankLine();
    script.blankLine();
    printRule(script);
    script.at(20);
    script.textLine("This program determines your life expectancy.");
    script.at(25);
    printRule(script);
    script.blankLine();
    script.blankLine();
    script.blankLine();

    script.at(60);
    script.textLine("The following, though not validated, is based on the best");
    script.at(70);
    script.textLine("scientific evidence available today.  While scientists still");
    script.at(80);
    script.textLine("don't know all of the variables causing long life, they are");
    script.at(90);
    script.textLine("aware of some of the phenomena that seem to be correlated with");
    script.at(100);
    script.textLine("longevity.  This program is based on that data and starts with");
    script.at(110);
    script.textLine("individuals at least 20 years old.");

    script.at(140);
    script.blankLine();
    state.age = script.askNumber("What is your age in years");
    script.at(160);
    if (state.age < real(20)) {
        script.textLine("Sorry, you must be at least 20.");
        return;
    }

    // Only the first character counts; clearing bit 32 of its code makes a
    // lower-case letter upper-case. An empty answer is refused like a
    // malformed line and asked again.
    script.at(170);
    script.blankLine();
    while ((state.sex = script.askText("What is your sex")).empty()) console.refuseAnswer();
    script.at(180);
    state.sex = textOfCode(firstCode(leftPart(state.sex, 1)) & 223);

    script.at(190);
    baseTable_ = loadBaseTable();

    script.at(220);
    state.tableIndex = state.age - real(20);
    script.at(230);
    if (state.sex == "F") state.tableIndex = state.tableIndex + real(51);

    // The table ends at 70; older people, at any age, get the value for 70.
    script.at(350);
    script.blankLine();
    const int lastElement = state.sex == "F" ? kLastWomanElement : kLastManElement;
    const int element =
        state.tableIndex > real(lastElement) ? lastElement : toIndex(state.tableIndex);
    const Real base = baseTable_[element];
    console.printText("Your base life expectancy is");
    console.printNumber(base);
    console.printText("years.");
    console.printNewLine();
    script.at(360);
    script.blankLine();
    state.expectancy = base;

    printHeading(script, 370, 380, "PART I:\tHEREDITY");
    runHeredity(script);
    printHeading(script, 790, 800, "PART II:\tHEALTH AND DIET");
    runHealthAndDiet(script);
    printHeading(script, 1490, 1500, "PART III:\tEDUCATION AND OCCUPATION");
    runEducationAndOccupation(script);
    printHeading(script, 2180, 2190, "PART IV:\tLIFESTYLE");
    runLifestyle(script);

    script.at(2600);
    script.blankLine();
    script.blankLine();
    script.at(2610);
    printRule(script);
    script.at(2620);
    console.printText("      YOUR LIFE EXPECTANCY IS");
    console.printNumber(state.expectancy);
    console.printText("YEARS");
    console.printNewLine();
    script.at(2630);
    printRule(script);
    script.at(2640);
    script.blankLine();
    script.blankLine();
    script.blankLine();
    script.at(2999);
}

}  // namespace lifeexp
