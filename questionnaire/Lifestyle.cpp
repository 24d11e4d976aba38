// The fourth section, LIFESTYLE: where the person lives, partner or years single, two
// temperament ratings, seat belts and a happiness rating on a printed scale. The ratings and the
// years single count as typed, fractions and negative values included.
#include "questionnaire/Sections.h"

namespace lifeexp {

void runLifestyle(Script& script) {
    State& state = script.state();

    script.blankLine(2220);
    state.textAnswer = script.askText(2220, "Do you live in a rural or an urban area");
    script.applyAdjustment(script.firstLetterIs(state.textAnswer, {'R', "rural", "urban"})
                               ? earns(2240, "+1=", real(1))
                               : earns(2250, "-1=", real(-1)));
    script.blankLine(2260);

    state.textAnswer =
        script.askText(2270, "Are you married or living with someone on a permanent basis");
    if (script.firstLetterIs(state.textAnswer, {'Y', "married", "not married"})) {
        script.applyAdjustment(earns(2300, "+3=", real(3)));
    } else {
        // The years single are asked only of those who have had adult years
        // past 25; the others lose nothing, shown as "-" 0.
        script.at(2310);
        state.numberAnswer = state.age - real(25);
        script.at(2315);
        if (state.numberAnswer <= real(0)) {
            state.numberAnswer = real(0);
        } else {
            script.blankLine(2320);
            script.printItems(2320, {"How many of the past", state.numberAnswer});
            state.numberAnswer = script.askNumber(2330, "years were you single");
            script.at(2340);
            state.numberAnswer = state.numberAnswer / real(10);
        }
        script.applyOperandAdjustment(2350, "-", state.numberAnswer,
                                      [&] { return -state.numberAnswer; });
    }
    script.blankLine(2360);

    script.textLine(2370, "On a scale of 0 to 3, how much of a calm, passive person are");
    state.numberAnswer = script.askNumber(2380, "you (3 is the most calm)");
    script.applyOperandAdjustment(2400, "+", state.numberAnswer,
                                  [&] { return state.numberAnswer; });
    script.blankLine(2410);

    script.textLine(2420, "On a scale of 0 to 5, how much of an aggressive, intense and");
    script.textLine(2430, "competitive person are you (5 is the most aggressive, intense,");
    state.numberAnswer = script.askNumber(2440, "and or competitive");
    script.applyOperandAdjustment(2460, "-", state.numberAnswer,
                                  [&] { return -state.numberAnswer; });
    script.blankLine(2470);

    script.textLine(2480, "Do you use your car's seat belts and follow speed limits");
    state.textAnswer = script.askText(2490, "regularly");
    script.applyAdjustment(script.isNo(state.textAnswer) ? unchanged(2510, "+0=")
                                                         : earns(2520, "+1=", real(1)));
    script.blankLine(2530);

    // The answer is typed from column 14, under the "3" of the scale. The
    // question, the blank line and the scale are one question.
    script.textLine(2540, "On the following scale how would you rate yourself?");
    script.blankLineWithinQuestion(2545);
    script.textLine(2550, "      HAPPY: 3  2  1  0 -1 -2 -3 :UNHAPPY");
    script.printTab(2560, 12);
    state.numberAnswer = script.askNumber(2560, "");
    // Answers of 0 or more are added at line 2580, negative ones at line 2590.
    const int happinessLine = sign(state.numberAnswer) == Sign::Negative ? 2590 : 2580;
    script.applyOperandAdjustment(happinessLine, "+", state.numberAnswer,
                                  [&] { return state.numberAnswer; });
}

}  // namespace lifeexp
