/*
 * Runs Script against a fake display and a key source without keys, and checks three things that
 * have to stay in step: the printed text, the estimate in State::expectancy and the line number in
 * State::line. An adjustment names its line, prints the old estimate, its own text and the new
 * estimate, and changes the stored estimate only when the new one could be worked out. Tests that
 * go through a table build a new display, console and state for each case, so nothing carries
 * over.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/Console.h"
#include "console/ParseNumber.h"
#include "questionnaire/Script.h"
#include "stop/RunStop.h"
#include "support/FakeDisplay.h"
#include "support/ScriptedKeys.h"

namespace lifeexp {
using namespace std::string_literals;
namespace {

using testing::FakeDisplay;
using testing::ScriptedKeys;

// Lets a test give a value as decimal text, for numbers such as 71.8 that binary can hold only
// rounded.
Real number(std::string_view text) { return parseNumber(text, 0).value; }

class ScriptAdjustmentLine : public ::testing::Test {
protected:
    // What the adjustment printed; a "\n" at the end when it ended the line.
    const std::string& printed() const { return display.transcript; }

    // Members are built in the order they are declared: console takes display and keys, and script
    // takes console, state and record, so these have to stand before their users.
    FakeDisplay display;
    ScriptedKeys keys{""};
    Console console{display, keys};
    State state;
    RunRecord record;
    Script script{console, state, &record};
};

// The five layouts, each from an estimate of 70: ten blanks, then the line.
TEST_F(ScriptAdjustmentLine, FixedUnchangedAndOperandLayouts) {
    struct Case {
        const char* name;
        void (*apply)(Script&);
        const char* line;
        const char* newValue;
    };
    // In the operand form the printed operand and the change are separate: " - 3x" shows 2 while
    // its lambda gives -6, so 70 becomes 64.
    const Case cases[] = {
        {"fixed +2", [](Script& s) { s.applyAdjustment(earns(10, "+2=", real(2))); },
         "          70 +2= 72 ", "72"},
        {"unchanged -0", [](Script& s) { s.applyAdjustment(unchanged(10, "-0=")); },
         "          70 -0= 70 ", "70"},
        {"times three",
         [](Script& s) { s.applyOperandAdjustment(10, " - 3x", real(2), [] { return real(-6); }); },
         "          70  - 3x 2 = 64 ", "64"},
        {"minus a fraction",
         [](Script& s) { s.applyOperandAdjustment(10, "-", real(1.5), [] { return real(-1.5); }); },
         "          70 - 1.5 = 68.5 ", "68.5"},
        {"plus a negative operand",
         [](Script& s) { s.applyOperandAdjustment(10, "+", real(-2), [] { return real(-2); }); },
         "          70 +-2 = 68 ", "68"},
    };
    for (const Case& c : cases) {
        FakeDisplay lineDisplay;
        Console lineConsole(lineDisplay, keys);
        State lineState;
        lineState.expectancy = real(70);
        RunRecord lineRecord;
        Script lineScript{lineConsole, lineState, &lineRecord};
        c.apply(lineScript);
        EXPECT_EQ(lineDisplay.transcript, c.line + "\n"s) << c.name << ": one line, ended";
        EXPECT_EQ(lineState.expectancy, number(c.newValue)) << c.name;
    }
}

TEST_F(ScriptAdjustmentLine, FixedFormAddsTheChangeToTheEstimate) {
    state.expectancy = number("71.8");
    script.applyAdjustment(earns(500, "+1.5=", real(1.5)));
    EXPECT_EQ(printed(), "          71.8 +1.5= 73.3 \n");
    // Compared with the sum of the two Reals, not with 73.3 read from text, which need not round
    // to the same Real.
    EXPECT_EQ(state.expectancy, number("71.8") + real(1.5));
}

TEST_F(ScriptAdjustmentLine, NegativeEstimateStartsWithItsSignInColumnTen) {
    state.expectancy = real(-2.5);
    script.applyAdjustment(earns(1720, "-1=", real(-1)));
    EXPECT_EQ(printed(), "         -2.5 -1=-3.5 \n");
    EXPECT_EQ(state.expectancy, real(-3.5));
}

// The new value is worked out after "=" is printed: a stop there leaves the
// partial line on the screen, the estimate as it was, and names the line of the
// adjustment, not that of the step before it.
TEST_F(ScriptAdjustmentLine, OverflowInTheNewValueLeavesThePartialLine) {
    state.expectancy = number("71.8");
    state.numberAnswer = number("1E38");
    // Sets another line first, so that 770 at the end can only come from the adjustment.
    script.at(750);
    // 3E38 lies above the largest Real, about 1.7E38, so the product throws inside the lambda,
    // before there is a new value to print or store.
    EXPECT_THROW(script.applyOperandAdjustment(770, " - 3x", state.numberAnswer,
                                               [&] { return -(state.numberAnswer * real(3)); }),
                 RunStop);
    EXPECT_EQ(printed(), "          71.8  - 3x 1E+38 =") << "the line stays open";
    EXPECT_EQ(state.expectancy, number("71.8"));
    EXPECT_EQ(state.line, 770);
}

// Every step names the line that a stop arising in it reports, whatever the
// step before it named. The questions end in a break here: there are no keys.
TEST(ScriptStep, EachStepNamesItsLine) {
    struct Case {
        const char* name;
        void (*step)(Script&, int line);
    };
    const Case cases[] = {
        {"blank line", [](Script& s, int line) { s.blankLine(line); }},
        {"text line", [](Script& s, int line) { s.textLine(line, "x"); }},
        {"print line",
         [](Script& s, int line) {
             s.printLine(line, {"x", real(1)});
         }},
        {"print items", [](Script& s, int line) { s.printItems(line, {"x"}); }},
        {"tab", [](Script& s, int line) { s.printTab(line, 12); }},
        {"ask text", [](Script& s, int line) { (void)s.askText(line, "x"); }},
        {"ask number", [](Script& s, int line) { (void)s.askNumber(line, "x"); }},
        {"ask non-empty text", [](Script& s, int line) { (void)s.askNonEmptyText(line, "x"); }},
        {"fixed form", [](Script& s, int line) { s.applyAdjustment(earns(line, "+1=", real(1))); }},
        {"unchanged form", [](Script& s, int line) { s.applyAdjustment(unchanged(line, "+0=")); }},
        {"operand form",
         [](Script& s, int line) {
             s.applyOperandAdjustment(line, "+", real(1), [] { return real(1); });
         }},
        {"at", [](Script& s, int line) { s.at(line); }},
    };
    for (const Case& c : cases) {
        FakeDisplay display;
        ScriptedKeys keys("");
        Console console(display, keys);
        State state;
        RunRecord record;
        Script script(console, state, &record);
        // A known other line, so that a step which sets none is caught.
        script.at(10);
        // The asking steps leave by BreakStop, and the line is checked after that, so it must be
        // set before the wait for a key. An exception that is no BreakStop escapes and fails the
        // test.
        try {
            c.step(script, 2345);
        } catch (const BreakStop&) {
        }
        EXPECT_EQ(state.line, 2345) << c.name;
    }
}

}  // namespace
}  // namespace lifeexp
