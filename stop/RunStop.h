// The ways a run can end early. Each is a small value type that any layer may
// throw; the frame alone catches them and prints what they mean.
#pragma once

namespace lifeexp {

// Codes of the run-time stops; the frame maps each to its message.
enum class StopCode : int {
    SyntaxError = 2,
    OutOfData = 4,
    IllegalFunctionCall = 5,
    Overflow = 6,
    DivisionByZero = 11,
};

// A failure after which the program cannot go on. The frame prints the
// message with the line number of the step being carried out.
struct RunStop {
    StopCode code;
};

// Ctrl-C at a key wait (typed, or noted from an interrupt since the last wait),
// or a key wait with the input exhausted.
struct BreakStop {};

}  // namespace lifeexp
