// The signals that concern a terminal run besides the interrupt: SIGTERM,
// SIGHUP and SIGQUIT end it, SIGTSTP suspends it, SIGCONT follows a stop.
// The handlers only note the signal and write a byte to a pipe, so that a
// key wait blocked in poll() wakes up; the key wait then restores the
// terminal and acts. SIGWINCH keeps its default (ignored): the row width is
// fixed at start-up.
#pragma once

namespace lifeexp {

// Installs the handlers (without SA_RESTART) and the wake-up pipe; safe to
// call more than once. Returns false, with errno set, on failure.
bool installTerminalSignals();

// The read end of the wake-up pipe, to poll for POLLIN. -1 before install.
int terminalSignalFd();

// The most urgent signal noted and not yet taken, clearing its note: a
// terminating one first, then SIGTSTP, then SIGCONT; 0 when none is noted.
int takeTerminalSignal();

// Ends the process by `signal` with its default action, as if the handler had
// never been there, so the parent sees how the run ended.
[[noreturn]] void endBySignal(int signal);

// Stops the process as SIGTSTP would by default and returns once it has been
// continued; the SIGCONT of that continuation is not reported.
void stopForJobControl();

}  // namespace lifeexp
