// The second section, HEALTH AND DIET: overweight, smoking, drinking, exercise and sleep, with
// notes after drinking and sleep, and a check-up question for women over 30 and men over 40.
#include "questionnaire/Adjustment.h"
#include "questionnaire/AnswerTests.h"
#include "questionnaire/Sections.h"

namespace lifeexp {

namespace {

// Packs a day to years; the first rule that the answer meets wins. From 3 on
// the deduction is that of heavy smokers.
Real smokingDeduction(Real packs) {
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

void runHealthAndDiet(Script& script) {
    State& state = script.state;

    script.at(830);
    script.blankLine();
    state.numberAnswer = script.askNumber("How many pounds overweight are you");
    script.at(850);
    state.deduction = state.numberAnswer / real(10);
    script.at(870);
    applyOperandAdjustment(script, "-", state.deduction,
                           [&] { return state.expectancy - state.deduction; });

    script.at(890);
    script.blankLine();
    state.numberAnswer = script.askNumber("How many packs of cigarettes do you smoke a day");
    script.at(920);
    state.deduction = smokingDeduction(state.numberAnswer);
    script.at(1000);
    applyOperandAdjustment(script, "-", state.deduction,
                           [&] { return state.expectancy - state.deduction; });

    script.at(1030);
    script.blankLine();
    state.numberAnswer = script.askNumber("How many drinks do you have a day");
    if (state.numberAnswer == real(0)) {
        script.at(1050);
        applyAdjustment(script, "-1=", real(-1));
    } else if (state.numberAnswer <= real(2)) {
        script.at(1060);
        applyAdjustment(script, "+3=", real(3));
    } else {
        script.at(1070);
        applyAdjustment(script, "-8=", real(-8));
    }

    script.at(1110);
    script.blankLine();
    script.textLine("Moderate drinking (up to two drinks per day) reduces stress and");
    script.at(1120);
    script.textLine("aids digestion.  Heavy drinking, however, produces");
    script.at(1130);
    script.textLine("physiological damage.  As for non-drinkers, they may have");
    script.at(1140);
    script.textLine("rather rigid value systems and may undergo stress in");
    script.at(1150);
    script.textLine("maintaining them.");
    script.blankLine();

    script.at(1170);
    script.blankLine();
    script.textLine("Do you exercise moderately -- jog, bike ride, take long walks,");
    script.at(1190);
    state.textAnswer = script.askText("swim -- at least 2 or 3 times a week");
    if (isNo(state.textAnswer)) {
        script.at(1210);
        applyAdjustment(script, "+0=");
    } else {
        script.at(1220);
        applyAdjustment(script, "+3=", real(3));
    }

    script.at(1230);
    script.blankLine();
    state.numberAnswer = script.askNumber("How many hours do you sleep each day");
    if (state.numberAnswer < real(9)) {
        script.at(1260);
        applyAdjustment(script, "-0=");
    } else if (state.numberAnswer < real(10)) {
        // Exactly 9, and anything short of 10, as 9.
        script.at(1270);
        applyAdjustment(script, "-4=", real(-4));
    } else {
        script.at(1280);
        applyAdjustment(script, "-6=", real(-6));
    }

    script.at(1290);
    script.blankLine();
    script.blankLine();
    script.at(1320);
    script.blankLine();
    script.textLine("Adults that sleep too much use too many hours in nonphysical");
    script.at(1340);
    script.textLine("activity and may be unhappy and sleep as an escape or may be");
    script.at(1350);
    script.textLine("ill.  Depressed people have shorter life expectancies.");
    script.blankLine();

    script.at(1360);
    const bool woman = state.sex == "F";
    const Real lastAgeWithoutCheckUp = woman ? real(30) : real(40);
    if (state.age <= lastAgeWithoutCheckUp) return;

    if (woman) {
        script.at(1390);
        script.blankLine();
        script.textLine("Do you have a breast examination and pap smear at least once a");
        script.at(1400);
        state.textAnswer = script.askText("year");
        if (isNo(state.textAnswer)) {
            script.at(1410);
            applyAdjustment(script, "+0=");
        } else {
            script.at(1415);
            applyAdjustment(script, "+2=", real(2));
        }
        script.at(1420);
        script.blankLine();
    } else {
        script.at(1440);
        script.blankLine();
        script.textLine("Do you have a physical and proctoscopic examination at least");
        script.at(1450);
        state.textAnswer = script.askText("once a year");
        if (isNo(state.textAnswer)) {
            script.at(1460);
            applyAdjustment(script, "+0=");
        } else {
            script.at(1470);
            applyAdjustment(script, "+2=", real(2));
        }
        script.at(1480);
        script.blankLine();
    }
}

}  // namespace lifeexp
