/*
 * Runs the adjustment functions against a display held in memory and checks the two things they
 * leave behind: the text of the printed line and the new estimate in State. A test sets
 * state.expectancy, calls one function through a Script, then reads both back. The Script sees
 * values put into the state after it was built, so the estimate can be set just before the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/Console.h"
#include "console/ParseNumber.h"
#include "questionnaire/Adjustment.h"
#include "questionnaire/RowsDisplay.h"
#include "stop/RunStop.h"

namespace lifeexp {
namespace {

Real number(std::string_view text) { return parseNumber(text, 0).value; }

class AdjustmentLine : public ::testing::Test {
protected:
    // The row that the adjustment line was printed on.
    std::string printedLine() const { return display.rows().front(); }

    // Declaration order is construction order: the console takes the display and the keys, and the
    // script takes the console and the state.
    testing::RowsDisplay display;
    testing::NoKeys keys;
    Console console{display, keys};
    State state;
    Script script{console, state};
};

// The five layouts, each from an estimate of 70: ten blanks, then the line.
TEST_F(AdjustmentLine, FixedUnchangedAndOperandLayouts) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*apply)(Script&);
        const char* line;
        const char* newValue;
    };
    const Case cases[] = {
        {"fixed +2", [](Script& s) { applyAdjustment(s, "+2=", real(2)); }, "          70 +2= 72 ",
         "72"},
        {"unchanged -0", [](Script& s) { applyAdjustment(s, "-0="); }, "          70 -0= 70 ",
         "70"},
        {"times three",
         [](Script& s) { applyOperandAdjustment(s, " - 3x", real(2), [&] { return real(64); }); },
         "          70  - 3x 2 = 64 ", "64"},
        {"minus a fraction",
         [](Script& s) { applyOperandAdjustment(s, "-", real(1.5), [&] { return real(68.5); }); },
         "          70 - 1.5 = 68.5 ", "68.5"},
        {"plus a negative operand",
         [](Script& s) { applyOperandAdjustment(s, "+", real(-2), [&] { return real(68); }); },
         "          70 +-2 = 68 ", "68"},
    };
    for (const Case& c : cases) {
        // Each case gets its own display and state, so row 0 is that case's line and the estimate
        // starts again from 70.
        testing::RowsDisplay rows;
        Console lineConsole(rows, keys);
        State lineState;
        lineState.expectancy = real(70);
        Script lineScript{lineConsole, lineState};
        c.apply(lineScript);
        // Ending a line appends an empty open row, so a finished line shows as two rows.
        ASSERT_EQ(rows.rows().size(), 2u) << c.name << ": one line, ended";
        EXPECT_EQ(rows.rows()[0], c.line) << c.name;
        EXPECT_EQ(lineState.expectancy, number(c.newValue)) << c.name;
    }
}

TEST_F(AdjustmentLine, FixedFormAddsTheChangeToTheEstimate) {
    state.expectancy = number("71.8");
    applyAdjustment(script, "+1.5=", real(1.5));
    EXPECT_EQ(printedLine(), "          71.8 +1.5= 73.3 ");
    // The expected sum is made in Real arithmetic too, since 71.8 has no exact binary form.
    EXPECT_EQ(state.expectancy, number("71.8") + real(1.5));
}

TEST_F(AdjustmentLine, NegativeEstimateStartsWithItsSignInColumnTen) {
    state.expectancy = real(-2.5);
    applyAdjustment(script, "-1=", real(-1));
    // The sign takes the place of the blank before a positive number, so nine blanks come before
    // it.
    EXPECT_EQ(printedLine(), "         -2.5 -1=-3.5 ");
    EXPECT_EQ(state.expectancy, real(-3.5));
}

// The new value is worked out after "=" is printed: a stop there leaves the
// partial line on the screen and the estimate as it was.
TEST_F(AdjustmentLine, OverflowInTheNewValueLeavesThePartialLine) {
    state.expectancy = number("71.8");
    // Three times 1E38 is beyond the largest Real, about 1.7E38, so the product inside the
    // callback overflows.
    state.numberAnswer = number("1E38");
    EXPECT_THROW(
        applyOperandAdjustment(script, " - 3x", state.numberAnswer,
                               [&] { return state.expectancy - state.numberAnswer * real(3); }),
        RunStop);
    EXPECT_EQ(printedLine(), "          71.8  - 3x 1E+38 =");
    ASSERT_EQ(display.rows().size(), 1u) << "the line stays open";
    EXPECT_EQ(state.expectancy, number("71.8"));
}

}  // namespace
}  // namespace lifeexp
