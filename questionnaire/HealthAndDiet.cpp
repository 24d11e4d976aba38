// The second section, HEALTH AND DIET: overweight, smoking, drinking, exercise and sleep, with
// notes after drinking and sleep, and a check-up question for women over 30 and men over 40.
#include "questionnaire/Sections.h"

namespace lifeexp {

namespace {

// Packs a day to years; the first rule that the answer meets wins. From 3 on
// the deduction is that of heavy smokers.
Real smokingDeduction(Real packs) {
    // The order matters, since each test relies on the smaller amounts having returned already.
    // The equality tests give whole packs their own value: exactly 1 pack costs 4 years, 1.2 falls
    // through to the next bound and costs 5.5, and 1.5, not being below that bound, costs 7.
    if (packs == real(0)) return real(0);
    if (packs < real(1)) return real(2);
    if (packs == real(1)) return real(4);
    if (packs < real(1.5)) return real(5.5);
    if (packs < real(2)) return real(7);
    if (packs == real(2)) return real(8);
    if (packs < real(3)) return real(10);
    return real(12);
}

}  // namespace

// The overweight and smoking answers are first turned into an amount in state.deduction, because
// that amount is printed as the operand; the other questions choose among fixed changes. The
// check-up question at the end depends on state.age and state.sex, which run() sets beforehand.
void runHealthAndDiet(Script& script) {
    State& state = script.state();

    script.blankLine(830);
    state.numberAnswer = script.askNumber(830, "How many pounds overweight are you");
    script.at(850);
    state.deduction = state.numberAnswer / real(10);
    // The minus on the screen comes from the operator text, while the lambda returns the change
    // with its sign: 25 pounds show 2.5 and change the estimate by -2.5. Step 870 is also listed
    // in kLinesThatCanOverflow, so the two numbers have to agree.
    script.applyOperandAdjustment(870, "-", state.deduction, [&] { return -state.deduction; });

    script.blankLine(890);
    state.numberAnswer = script.askNumber(890, "How many packs of cigarettes do you smoke a day");
    script.at(920);
    // Overwrites the overweight deduction, which has to be applied by now.
    state.deduction = smokingDeduction(state.numberAnswer);
    script.applyOperandAdjustment(1000, "-", state.deduction, [&] { return -state.deduction; });

    script.blankLine(1030);
    state.numberAnswer = script.askNumber(1030, "How many drinks do you have a day");
    // Zero is tested first because it would also pass the test for at most 2: no drinks loses 1
    // year, half a drink or 2 drinks earns 3, and 2.5 loses 8.
    script.applyAdjustment(state.numberAnswer == real(0)   ? earns(1050, "-1=", real(-1))
                           : state.numberAnswer <= real(2) ? earns(1060, "+3=", real(3))
                                                           : earns(1070, "-8=", real(-8)));

    script.blankLine(1110);
    script.textLine(1110, "Moderate drinking (up to two drinks per day) reduces stress and");
    script.textLine(1120, "aids digestion.  Heavy drinking, however, produces");
    script.textLine(1130, "physiological damage.  As for non-drinkers, they may have");
    script.textLine(1140, "rather rigid value systems and may undergo stress in");
    script.textLine(1150, "maintaining them.");
    script.blankLine(1150);

    script.blankLine(1170);
    script.textLine(1170, "Do you exercise moderately -- jog, bike ride, take long walks,");
    state.textAnswer = script.askText(1190, "swim -- at least 2 or 3 times a week");
    script.applyAdjustment(script.isNo(state.textAnswer) ? unchanged(1210, "+0=")
                                                         : earns(1220, "+3=", real(3)));

    script.blankLine(1230);
    state.numberAnswer = script.askNumber(1230, "How many hours do you sleep each day");
    // Exactly 9, and anything short of 10, as 9.
    script.applyAdjustment(state.numberAnswer < real(9)    ? unchanged(1260, "-0=")
                           : state.numberAnswer < real(10) ? earns(1270, "-4=", real(-4))
                                                           : earns(1280, "-6=", real(-6)));

    script.blankLine(1290);
    script.blankLine(1290);
    script.blankLine(1320);
    script.textLine(1320, "Adults that sleep too much use too many hours in nonphysical");
    script.textLine(1340, "activity and may be unhappy and sleep as an escape or may be");
    script.textLine(1350, "ill.  Depressed people have shorter life expectancies.");
    script.blankLine(1350);

    script.at(1360);
    // run() has cut the answer to one upper-case character, so a typed "female" arrives here as
    // "F"; any other letter takes the man's path.
    const bool woman = state.sex == "F";
    const Real lastAgeWithoutCheckUp = woman ? real(30) : real(40);
    // The limit itself is left out: a woman of 30 or a man of 40 ends the section here, while a
    // woman of 31 or a man of 41 is asked.
    if (state.age <= lastAgeWithoutCheckUp) return;

    if (woman) {
        script.blankLine(1390);
        script.textLine(1390, "Do you have a breast examination and pap smear at least once a");
        state.textAnswer = script.askText(1400, "year");
        script.applyAdjustment(script.isNo(state.textAnswer) ? unchanged(1410, "+0=")
                                                             : earns(1415, "+2=", real(2)));
        script.blankLine(1420);
    } else {
        script.blankLine(1440);
        script.textLine(1440, "Do you have a physical and proctoscopic examination at least");
        state.textAnswer = script.askText(1450, "once a year");
        script.applyAdjustment(script.isNo(state.textAnswer) ? unchanged(1460, "+0=")
                                                             : earns(1470, "+2=", real(2)));
        script.blankLine(1480);
    }
}

}  // namespace lifeexp
