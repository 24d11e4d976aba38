// The first section, HEREDITY: grandparents, parents and relatives. Six questions, each scored by
// one adjustment line; no note follows any of them.
#include "questionnaire/Sections.h"

namespace lifeexp {

// The first section to change the estimate, so run() calls startEstimate() before it. No answer
// decides whether another question is asked: all six are put in turn, and their adjustments add
// up.
void runHeredity(Script& script) {
    State& state = script.state();

    script.blankLine(400);
    script.textLine(410, "Did at least two of your grandparents live to age 80 or");
    state.textAnswer = script.askText(420, "more");
    script.applyAdjustment(script.isNo(state.textAnswer) ? unchanged(430, "+0=")
                                                         : earns(440, "+2=", real(2)));

    script.blankLine(460);
    state.numberAnswer = script.askNumber(470, "What is/was your mother's age");
    // The limit counts as reached: 80 earns the 1.5 years, 79 earns nothing.
    script.applyAdjustment(state.numberAnswer < real(80) ? unchanged(490, "+0=")
                                                         : earns(500, "+1.5=", real(1.5)));

    script.blankLine(510);
    state.numberAnswer = script.askNumber(520, "What is/was your father's age");
    script.applyAdjustment(state.numberAnswer < real(80) ? unchanged(540, "+0=")
                                                         : earns(550, "+2=", real(2)));

    script.blankLine(560);
    script.textLine(560, "Did any of your grandparents, parents, brothers or sisters die");
    state.textAnswer = script.askText(580, "of a heart attack or stroke before age 50");
    script.applyAdjustment(script.isNo(state.textAnswer) ? unchanged(610, "-0=")
                                                         : earns(620, "-4=", real(-4)));

    script.blankLine(640);
    script.textLine(640, "Did any of the above die of a heart attack or stroke before age");
    state.textAnswer = script.askText(670, "60");
    // Scored on top of the question before it, not instead of it: two answers other than no cost 4
    // and then 2, 6 years together.
    script.applyAdjustment(script.isNo(state.textAnswer) ? unchanged(680, "-0=")
                                                         : earns(690, "-2=", real(-2)));

    script.blankLine(710);
    script.textLine(710, "What is the total number of cases of diabetes, thyroid");
    script.textLine(730, "disorder, breast cancer (women), digestive system cancer,");
    script.textLine(740, "asthma, emphysema, and/or chronic bronchitis found in your");
    // The count is kept as typed because it is printed as the operand after " - 3x"; the tripling
    // happens only in the lambda. A count of 2 shows 2 and changes the estimate by -6. Step 770 is
    // also listed in kLinesThatCanOverflow.
    state.numberAnswer = script.askNumber(750, "parents and grandparents");
    // The product is rounded before it is subtracted; any count is taken as typed.
    script.applyOperandAdjustment(770, " - 3x", state.numberAnswer,
                                  [&] { return -(state.numberAnswer * real(3)); });
    script.blankLine(780);
}

}  // namespace lifeexp
