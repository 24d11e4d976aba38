// The frame: start-up, the three ways of ending and exactly what each prints.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frame/Frame.h"
#include "frame/TextOps.h"
#include "stop/RunStop.h"
#include "support/FakeDisplay.h"
#include "support/ScriptFlow.h"
#include "support/ScriptedKeys.h"

namespace lifeexp {
namespace {

using testing::FakeDisplay;
using testing::ScriptedKeys;
using testing::ScriptFlow;

// A flow whose steps all stand at one line.
ScriptFlow atLine(int line, std::function<void(Console&)> body) {
    // The body is moved into the step, so the flow owns it. The step leaves its int& untouched,
    // and a body needs to know only the console.
    return ScriptFlow([body = std::move(body)](Console& console, int&) { body(console); }, line);
}

// Everything one run needs, built from a key script and a body. Running is left to go(), so a test
// can expect an exception from it and still look at the display afterwards.
struct ProgramRun {
    ProgramRun(std::string_view script, std::function<void(Console&)> body, int line = 10)
        : keys(script), console(display, keys), flow(atLine(line, std::move(body))) {}
    void go() { runProgram(console, flow); }

    // Members are initialised in the order of declaration, and console takes display and keys, so
    // both must stay above it.
    FakeDisplay display;
    ScriptedKeys keys;
    Console console;
    ScriptFlow flow;
};

struct EndingCase {
    const char* what;
    // Keys to be typed, with special ones named in angle brackets. An empty script means that
    // input has ended at the first prompt.
    std::string script;
    std::function<void(Console&)> body;
    // Appears in the output only when a stop is reported; a normal end and a break print no line
    // number.
    int line;
    std::string output;
};

TEST(Frame, EveryEndingPrintsItsLines) {
    // A normal end adds one line end, whether or not the row was started: "abc" becomes "abc\n",
    // and a finished line gets an empty one after it. A stop puts a line end before its message
    // even when the cursor is already at the start of a row, hence the empty line after "Sex? ",
    // and one more empty line follows the message. A break closes the row and prints *Break*
    // alone.
    const EndingCase cases[] = {
        {"normal end after a line", "",
         [](Console& c) {
             c.printText("Sorry, you must be at least 20.");
             c.printNewLine();
         },
         40, "Sorry, you must be at least 20.\n\n"},
        {"normal end in a started row", "", [](Console& c) { c.printText("abc"); }, 40, "abc\n"},
        {"stop in the middle of a row", "",
         [](Console& c) {
             c.printText("abc");
             throw RunStop{StopCode::Overflow};
         },
         1234, "abc\nOverflow in line 1234\n\n"},
        {"empty answer, then the code of its first character", "<Enter>",
         [](Console& c) { firstCode(c.askText("Sex")); }, 180,
         "Sex? \n\nIllegal function call in line 180\n\n"},
        {"break at a prompt", "ab<Break>", [](Console& c) { c.askText("Q"); }, 10,
         "Q? ab\n*Break*\n"},
        {"input ends at an empty prompt", "", [](Console& c) { c.askNumber("Q"); }, 10,
         "Q? \n*Break*\n"},
    };
    for (const EndingCase& c : cases) {
        ProgramRun run(c.script, c.body, c.line);
        run.go();
        EXPECT_EQ(run.display.transcript, c.output) << c.what;
        // Whatever the ending, clearing comes before all other display events and finishing after
        // them.
        EXPECT_EQ(run.display.events.front(), "clear") << c.what;
        EXPECT_EQ(run.display.events.back(), "finish") << c.what;
    }
}

TEST(Frame, StopCodesAndTheirMessages) {
    // 7 and 0 stand for codes without a message of their own, which must still end the run in an
    // orderly way with the general text.
    const std::pair<int, const char*> cases[] = {
        {2, "Syntax error"},      {4, "Out of DATA"},       {5, "Illegal function call"},
        {6, "Overflow"},          {11, "Division by zero"}, {7, "Unprintable error"},
        {0, "Unprintable error"},
    };
    for (const auto& [code, message] : cases) {
        // The capture is written code = code because a structured binding cannot be captured by
        // its plain name before C++20.
        ProgramRun run(
            "", [code = code](Console&) { throw RunStop{static_cast<StopCode>(code)}; }, 3000);
        run.go();
        EXPECT_EQ(run.display.transcript, std::string("\n") + message + " in line 3000\n\n");
    }
}

TEST(Frame, StartUpClearsTheScreenAndPutsTheCursorTopLeft) {
    FakeDisplay narrow(40);
    ScriptedKeys keys("");
    Console console(narrow, keys);
    // Dirties the screen and moves the cursor first; otherwise the checks below would pass even if
    // start-up did nothing.
    console.writeText("left over");
    ScriptFlow flow = atLine(10, [](Console& c) {
        // Checked from inside the flow, after start-up and before the ending prints anything. Rows
        // count from 1, columns from 0.
        EXPECT_EQ(c.row(), 1);
        EXPECT_EQ(c.column(), 0);
        EXPECT_EQ(c.width(), 40);
    });
    runProgram(console, flow);
    EXPECT_EQ(narrow.events.front(), "clear");
    EXPECT_EQ(narrow.rows(), (std::vector<std::string>{}));
}

// Such as the platform's failure to write the output.
struct NotAStop {};

TEST(Frame, AnythingButAStopLeavesThroughTheCaller) {
    ProgramRun run("", [](Console&) { throw NotAStop{}; });
    EXPECT_THROW(run.go(), NotAStop);
    // The exception skips the orderly ending too: the display is not finished on the way out.
    EXPECT_NE(run.display.events.back(), "finish");
}

}  // namespace
}  // namespace lifeexp
