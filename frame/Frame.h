// The frame around a run: start-up, the end sequence, and the one place where
// the stops are caught and printed.
#pragma once

#include <string_view>

#include "console/Console.h"
#include "stop/RunStop.h"

namespace lifeexp {

// What the frame runs: the program's steps, and the line number of the step
// being carried out (named by a run-time stop).
class Flow {
public:
    virtual ~Flow() = default;
    virtual void run(Console& console) = 0;  // returns at the normal end
    virtual int currentLine() const = 0;
};

// The message a run-time stop prints before " in line ": "Overflow", ...
std::string_view stopMessage(StopCode code);

// Start-up, the flow, then the end sequence for however it ended. Every end
// of a run is a normal end of the process (status 0).
void runProgram(Console& console, Flow& flow);

}  // namespace lifeexp
