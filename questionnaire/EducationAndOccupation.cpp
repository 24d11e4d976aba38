// The third section, EDUCATION AND OCCUPATION: schooling, occupation in two steps, income, how
// active the job is and, from 61 on, whether the person still works. Notes follow the schooling,
// the occupation and the income questions.
#include "questionnaire/Adjustment.h"
#include "questionnaire/AnswerTests.h"
#include "questionnaire/Sections.h"

namespace lifeexp {

void runEducationAndOccupation(Script& script) {
    State& state = script.state;

    script.at(1520);
    script.blankLine();
    script.textLine("Starting from first grade, what are the total number of");
    script.at(1530);
    state.numberAnswer = script.askNumber("years that you attended school");
    if (state.numberAnswer < real(12)) {
        script.at(1560);
        applyAdjustment(script, "-2=", real(-2));
    } else if (state.numberAnswer < real(14)) {
        script.at(1570);
        applyAdjustment(script, "+0=");
    } else if (state.numberAnswer < real(17)) {
        script.at(1580);
        applyAdjustment(script, "+1=", real(1));
    } else {
        script.at(1590);
        applyAdjustment(script, "+3=", real(3));
    }

    script.at(1600);
    script.blankLine();
    script.at(1625);
    script.blankLine();
    script.textLine("Although attending school does not make you live longer, more");
    script.at(1630);
    script.textLine("education correlates with increased income, opportunity and");
    script.at(1640);
    script.textLine("access to better health care.");
    script.blankLine();
    script.at(1650);
    script.blankLine();

    // Exactly one follow-up: the musician question after any answer that is
    // not a no, the rugged-work question after a no.
    script.at(1660);
    state.textAnswer = script.askText("Is your occupation classified as professional");
    if (!isNo(state.textAnswer)) {
        script.at(1690);
        script.blankLine();
        state.textAnswer = script.askText("Are you a musician, architect, or pharmacist");
        if (isNo(state.textAnswer)) {
            script.at(1710);
            applyAdjustment(script, "+2=", real(2));
        } else {
            script.at(1720);
            applyAdjustment(script, "-1=", real(-1));
        }
    } else {
        script.at(1730);
        script.blankLine();
        state.textAnswer =
            script.askText("Do you work in rugged heavy work or as a cook, chef or baker");
        if (!isNo(state.textAnswer)) {
            script.at(1750);
            applyAdjustment(script, "-2=", real(-2));
        } else {
            script.at(1770);
            applyAdjustment(script, "+0=");
        }
    }

    script.at(1780);
    script.blankLine();
    script.at(1805);
    script.blankLine();
    script.textLine("Professionals usually live longer except for musicians,");
    script.at(1810);
    script.textLine("architects, and pharmacists.  Why this is true is unknown at");
    script.at(1820);
    script.textLine("the present time.  You have a greater chance of being involved");
    script.at(1830);
    script.textLine("in an accident if you work at rugged heavy labor.  People who");
    script.at(1840);
    script.textLine("work at jobs associated with overeating also have a lower life");
    script.at(1850);
    script.textLine("expectancy.");
    script.blankLine();
    script.at(1880);
    script.blankLine();

    script.at(1890);
    state.textAnswer = script.askText("Is your annual income over $40,000");
    if (isNo(state.textAnswer)) {
        script.at(2000);
        applyAdjustment(script, "-0=");
    } else {
        script.at(2010);
        applyAdjustment(script, "-2=", real(-2));
    }

    script.at(2020);
    script.blankLine();
    script.at(2045);
    script.blankLine();
    script.at(2050);
    script.textLine("People with higher incomes usually experience more stress");
    script.at(2060);
    script.textLine("earning them and consume more rich food.");
    script.at(2070);
    script.blankLine();

    script.at(2080);
    state.textAnswer = script.askText("Is your job active or sedentary");
    if (firstLetterIs(state.textAnswer, 'A')) {
        script.at(2100);
        applyAdjustment(script, "+3=", real(3));
    } else {
        script.at(2110);
        applyAdjustment(script, "-3=", real(-3));
    }
    script.at(2120);
    script.blankLine();

    script.at(2130);
    if (state.age < real(61)) return;
    script.at(2140);
    state.textAnswer = script.askText("Are you still working");
    if (isNo(state.textAnswer)) {
        script.at(2150);
        applyAdjustment(script, "+0=");
    } else {
        script.at(2160);
        applyAdjustment(script, "+2=", real(2));
    }
    script.at(2170);
    script.blankLine();
}

}  // namespace lifeexp
