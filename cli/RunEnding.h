// How a run ended, as the report and the exit status under --strict name it.
#pragma once

#include <string_view>

#include "stop/RunStop.h"

namespace lifeexp {

enum class EndingKind {
    Estimate,     // the final estimate was printed
    UnderTwenty,  // turned away after the age
    Break,        // Ctrl-C, or an interrupt
    EndOfInput,   // the input ended at a question
    Stop,         // a run-time stop
    Refused,      // --strict: an answer was refused
};

struct RunEnding {
    EndingKind kind = EndingKind::Estimate;
    StopCode code = StopCode::Overflow;  // for Stop
    int line = 0;                        // for Stop: the line it names
};

// "estimate", "under-20", "break", "end-of-input", "stop", "refused".
std::string_view endingName(EndingKind kind);

}  // namespace lifeexp
