#include "frame/Frame.h"

#include <string>
#include <string_view>

#include "stop/RunStop.h"

namespace lifeexp {

std::string_view stopMessage(StopCode code) {
    switch (code) {
        case StopCode::SyntaxError:
            return "Syntax error";
        case StopCode::OutOfData:
            return "Out of DATA";
        case StopCode::IllegalFunctionCall:
            return "Illegal function call";
        case StopCode::Overflow:
            return "Overflow";
        case StopCode::DivisionByZero:
            return "Division by zero";
    }
    return "Unprintable error";
}

namespace {

// The message on a fresh row, naming the line of the step that failed.
void printRunStop(Console& console, StopCode code, int line) {
    console.printNewLine();
    console.writeText(stopMessage(code));
    console.writeText(" in line ");
    console.writeText(std::to_string(line));
    console.printNewLine();
}

void printBreak(Console& console) {
    console.printNewLine();
    console.writeText("*Break*");
}

}  // namespace

void runProgram(Console& console, Flow& flow) {
    console.clearScreen();
    try {
        flow.run(console);
    } catch (const RunStop& stop) {
        printRunStop(console, stop.code, flow.currentLine());
    } catch (const BreakStop&) {
        printBreak(console);
    }
    // The end sequence, shared by every way of ending. Whatever else is thrown
    // (the output cannot be written) is no end of the run: it leaves through
    // the caller.
    console.printNewLine();
    console.finish();
}

}  // namespace lifeexp
