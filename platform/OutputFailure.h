// Standard output could not be written: thrown by FdSink. It is no stop of the
// run (the frame lets it pass); main ends the program with status 1.
#pragma once

namespace lifeexp {

// `error` is the errno value; EPIPE means the reader went away and the run
// ends quietly.
struct OutputFailure {
    int error;
};

}  // namespace lifeexp
