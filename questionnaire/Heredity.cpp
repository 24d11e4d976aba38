// The first section, HEREDITY: grandparents, parents and relatives. Six questions, each scored by
// one adjustment line; no note follows any of them.
#include "questionnaire/Adjustment.h"
#include "questionnaire/AnswerTests.h"
#include "questionnaire/Sections.h"

namespace lifeexp {

void runHeredity(Script& script) {
    State& state = script.state;

    script.at(400);
    script.blankLine();
    script.at(410);
    script.textLine("Did at least two of your grandparents live to age 80 or");
    script.at(420);
    state.textAnswer = script.askText("more");
    if (isNo(state.textAnswer)) {
        script.at(430);
        applyAdjustment(script, "+0=");
    } else {
        script.at(440);
        applyAdjustment(script, "+2=", real(2));
    }

    script.at(460);
    script.blankLine();
    script.at(470);
    state.numberAnswer = script.askNumber("What is/was your mother's age");
    if (state.numberAnswer < real(80)) {
        script.at(490);
        applyAdjustment(script, "+0=");
    } else {
        script.at(500);
        applyAdjustment(script, "+1.5=", real(1.5));
    }

    script.at(510);
    script.blankLine();
    script.at(520);
    state.numberAnswer = script.askNumber("What is/was your father's age");
    if (state.numberAnswer < real(80)) {
        script.at(540);
        applyAdjustment(script, "+0=");
    } else {
        script.at(550);
        applyAdjustment(script, "+2=", real(2));
    }

    script.at(560);
    script.blankLine();
    script.textLine("Did any of your grandparents, parents, brothers or sisters die");
    script.at(580);
    state.textAnswer = script.askText("of a heart attack or stroke before age 50");
    if (isNo(state.textAnswer)) {
        script.at(610);
        applyAdjustment(script, "-0=");
    } else {
        script.at(620);
        applyAdjustment(script, "-4=", real(-4));
    }

    script.at(640);
    script.blankLine();
    script.textLine("Did any of the above die of a heart attack or stroke before age");
    script.at(670);
    state.textAnswer = script.askText("60");
    if (isNo(state.textAnswer)) {
        script.at(680);
        applyAdjustment(script, "-0=");
    } else {
        script.at(690);
        applyAdjustment(script, "-2=", real(-2));
    }

    script.at(710);
    script.blankLine();
    script.textLine("What is the total number of cases of diabetes, thyroid");
    script.at(730);
    script.textLine("disorder, breast cancer (women), digestive system cancer,");
    script.at(740);
    script.textLine("asthma, emphysema, and/or chronic bronchitis found in your");
    script.at(750);
    state.numberAnswer = script.askNumber("parents and grandparents");
    script.at(770);
    // The product is rounded before it is subtracted; any count is taken as typed.
    applyOperandAdjustment(script, " - 3x", state.numberAnswer,
                           [&] { return state.expectancy - state.numberAnswer * real(3); });
    script.at(780);
    script.blankLine();
}

}  // namespace lifeexp
