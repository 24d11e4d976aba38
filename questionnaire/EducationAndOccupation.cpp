// The third section, EDUCATION AND OCCUPATION: schooling, occupation in two steps, income, how
// active the job is and, from 61 on, whether the person still works. Notes follow the schooling,
// the occupation and the income questions.
#include "questionnaire/Sections.h"

namespace lifeexp {

// Needs the estimate already started and state.age set, both done by Questionnaire::run before the
// first section. Each answer goes into the shared state.textAnswer or state.numberAnswer, which
// later questions overwrite, so it has to be scored before the next one is asked.
void runEducationAndOccupation(Script& script) {
    State& state = script.state();

    script.blankLine(1520);
    script.textLine(1520, "Starting from first grade, what are the total number of");
    state.numberAnswer = script.askNumber(1530, "years that you attended school");
    // The bounds rise and the first test that holds wins, so a bound belongs to the band above it:
    // 11.5 years loses 2, 12 changes nothing, 14 earns 1 and 17 earns 3.
    script.applyAdjustment(state.numberAnswer < real(12)   ? earns(1560, "-2=", real(-2))
                           : state.numberAnswer < real(14) ? unchanged(1570, "+0=")
                           : state.numberAnswer < real(17) ? earns(1580, "+1=", real(1))
                                                           : earns(1590, "+3=", real(3)));

    script.blankLine(1600);
    script.blankLine(1625);
    script.textLine(1625, "Although attending school does not make you live longer, more");
    script.textLine(1630, "education correlates with increased income, opportunity and");
    script.textLine(1640, "access to better health care.");
    script.blankLine(1640);
    script.blankLine(1650);

    // Exactly one follow-up: the musician question after any answer that is
    // not a no, the rugged-work question after a no.
    state.textAnswer = script.askText(1660, "Is your occupation classified as professional");
    if (!script.isNo(state.textAnswer)) {
        script.blankLine(1690);
        // The occupation answer only picks the branch and scores nothing itself, so this answer
        // can take its place in textAnswer.
        state.textAnswer = script.askText(1690, "Are you a musician, architect, or pharmacist");
        // Both outcomes move the estimate: a no earns 2 years, any other answer loses 1.
        script.applyAdjustment(script.isNo(state.textAnswer) ? earns(1710, "+2=", real(2))
                                                             : earns(1720, "-1=", real(-1)));
    } else {
        script.blankLine(1730);
        state.textAnswer =
            script.askText(1730, "Do you work in rugged heavy work or as a cook, chef or baker");
        // The condition is negated here, unlike its neighbours, so the loss comes first: any
        // answer but a no costs 2 years.
        script.applyAdjustment(!script.isNo(state.textAnswer) ? earns(1750, "-2=", real(-2))
                                                              : unchanged(1770, "+0="));
    }

    script.blankLine(1780);
    script.blankLine(1805);
    script.textLine(1805, "Professionals usually live longer except for musicians,");
    script.textLine(1810, "architects, and pharmacists.  Why this is true is unknown at");
    script.textLine(1820, "the present time.  You have a greater chance of being involved");
    script.textLine(1830, "in an accident if you work at rugged heavy labor.  People who");
    script.textLine(1840, "work at jobs associated with overeating also have a lower life");
    script.textLine(1850, "expectancy.");
    script.blankLine(1850);
    script.blankLine(1880);

    state.textAnswer = script.askText(1890, "Is your annual income over $40,000");
    script.applyAdjustment(script.isNo(state.textAnswer) ? unchanged(2000, "-0=")
                                                         : earns(2010, "-2=", real(-2)));

    script.blankLine(2020);
    script.blankLine(2045);
    script.textLine(2050, "People with higher incomes usually experience more stress");
    script.textLine(2060, "earning them and consume more rich food.");
    script.blankLine(2070);

    state.textAnswer = script.askText(2080, "Is your job active or sedentary");
    // There is no neutral outcome: an answer that fails the test for A counts as sedentary, which
    // puts it 6 years below an active job.
    script.applyAdjustment(script.firstLetterIs(state.textAnswer, {'A', "active", "sedentary"})
                               ? earns(2100, "+3=", real(3))
                               : earns(2110, "-3=", real(-3)));
    script.blankLine(2120);

    script.at(2130);
    // An age of exactly 61 is asked, while 60.5 leaves here without the question, its adjustment
    // or the closing blank line; run() then goes on to the heading of the fourth section.
    if (state.age < real(61)) return;
    state.textAnswer = script.askText(2140, "Are you still working");
    script.applyAdjustment(script.isNo(state.textAnswer) ? unchanged(2150, "+0=")
                                                         : earns(2160, "+2=", real(2)));
    script.blankLine(2170);
}

}  // namespace lifeexp
