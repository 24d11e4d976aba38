// The fourth section, LIFESTYLE: where the person lives, partner or years single, two
// temperament ratings, seat belts and a happiness rating on a printed scale. The ratings and the
// years single count as typed, fractions and negative values included.
#include "questionnaire/Adjustment.h"
#include "questionnaire/AnswerTests.h"
#include "questionnaire/Sections.h"

namespace lifeexp {

void runLifestyle(Script& script) {
    State& state = script.state;
    Console& console = script.console;

    script.at(2220);
    script.blankLine();
    state.textAnswer = script.askText("Do you live in a rural or an urban area");
    if (firstLetterIs(state.textAnswer, 'R')) {
        script.at(2240);
        applyAdjustment(script, "+1=", real(1));
    } else {
        script.at(2250);
        applyAdjustment(script, "-1=", real(-1));
    }
    script.at(2260);
    script.blankLine();

    script.at(2270);
    state.textAnswer =
        script.askText("Are you married or living with someone on a permanent basis");
    if (firstLetterIs(state.textAnswer, 'Y')) {
        script.at(2300);
        applyAdjustment(script, "+3=", real(3));
    } else {
        // The years single are asked only of those who have had adult years
        // past 25; the others lose nothing, shown as "-" 0.
        script.at(2310);
        state.numberAnswer = state.age - real(25);
        script.at(2315);
        if (state.numberAnswer <= real(0)) {
            state.numberAnswer = real(0);
        } else {
            script.at(2320);
            script.blankLine();
            console.printText("How many of the past");
            console.printNumber(state.numberAnswer);
            script.at(2330);
            state.numberAnswer = script.askNumber("years were you single");
            script.at(2340);
            state.numberAnswer = state.numberAnswer / real(10);
        }
        script.at(2350);
        applyOperandAdjustment(script, "-", state.numberAnswer,
                               [&] { return state.expectancy - state.numberAnswer; });
    }
    script.at(2360);
    script.blankLine();

    script.at(2370);
    script.textLine("On a scale of 0 to 3, how much of a calm, passive person are");
    script.at(2380);
    state.numberAnswer = script.askNumber("you (3 is the most calm)");
    script.at(2400);
    applyOperandAdjustment(script, "+", state.numberAnswer,
                           [&] { return state.expectancy + state.numberAnswer; });
    script.at(2410);
    script.blankLine();

    script.at(2420);
    script.textLine("On a scale of 0 to 5, how much of an aggressive, intense and");
    script.at(2430);
    script.textLine("competitive person are you (5 is the most aggressive, intense,");
    script.at(2440);
    state.numberAnswer = script.askNumber("and or competitive");
    script.at(2460);
    applyOperandAdjustment(script, "-", state.numberAnswer,
                           [&] { return state.expectancy - state.numberAnswer; });
    script.at(2470);
    script.blankLine();

    script.at(2480);
    script.textLine("Do you use your car's seat belts and follow speed limits");
    script.at(2490);
    state.textAnswer = script.askText("regularly");
    if (isNo(state.textAnswer)) {
        script.at(2510);
        applyAdjustment(script, "+0=");
    } else {
        script.at(2520);
        applyAdjustment(script, "+1=", real(1));
    }
    script.at(2530);
    script.blankLine();

    // The answer is typed from column 14, under the "3" of the scale.
    script.at(2540);
    script.textLine("On the following scale how would you rate yourself?");
    script.at(2545);
    script.blankLine();
    script.at(2550);
    script.textLine("      HAPPY: 3  2  1  0 -1 -2 -3 :UNHAPPY");
    script.at(2560);
    console.printTab(12);
    state.numberAnswer = script.askNumber("");
    script.at(sign(state.numberAnswer) == Sign::Negative ? 2590 : 2580);
    applyOperandAdjustment(script, "+", state.numberAnswer,
                           [&] { return state.expectancy + state.numberAnswer; });
}

}  // namespace lifeexp
