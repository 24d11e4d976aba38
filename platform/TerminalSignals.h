// The signals that concern a run on a terminal besides the interrupt
// (platform/Interrupt.h), and what each does:
// - every signal whose default action ends the process ends it here too, by
//   that same signal raised again with its default action, but only after
//   the terminal's settings and normal cursor are put back. The asynchronous
//   ones (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, the real-time signals,
//   …) are noted, and the key wait acts on them; one that arrives while the
//   terminal's output is being written, which a terminal that stopped reading
//   can block for ever, ends the process at once from its handler, as the
//   synchronous faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS) and
//   SIGABRT always do;
// - SIGTSTP suspends the run at the key wait, SIGCONT follows a stop, and
//   SIGWINCH asks for the screen to be drawn again (the row width stays);
// - a signal found ignored when the handlers are installed stays ignored, as
//   whoever started the program meant (a background job of a non-interactive
//   shell, nohup).
// The noting handlers write a byte to a pipe, so that a key wait blocked in
// poll() wakes up; what a handler does to end the process is
// async-signal-safe.
#pragma once

namespace lifeexp {

// Puts the terminal back without waiting for anything; called from a
// handler, so it must be async-signal-safe.
using RestoreTerminal = void (*)() noexcept;

// Installs the handlers (without SA_RESTART) and the wake-up pipe, keeping
// the dispositions found; `restore` is what a handler does before it ends the
// process. Returns false, with errno set, on failure.
bool installTerminalSignals(RestoreTerminal restore);

// Puts back the dispositions found by installTerminalSignals().
void restoreSignalDispositions();

// The read end of the wake-up pipe, to poll for POLLIN. -1 before install.
int terminalSignalFd();

// The most urgent signal noted and not yet taken, clearing its note: a
// terminating one first, then SIGTSTP, SIGCONT, SIGWINCH; 0 when none is.
int takeTerminalSignal();

// The terminal hung up: noted as its SIGHUP, when that ends the run (it was
// not found ignored). False when it does not.
bool noteHangUp();

// While one exists, the terminal's output is being written and may block: a
// terminating signal that arrives meanwhile, or was noted before it began,
// ends the process at once.
class BlockingWrite {
public:
    BlockingWrite();
    ~BlockingWrite();
    BlockingWrite(const BlockingWrite&) = delete;
    BlockingWrite& operator=(const BlockingWrite&) = delete;
};

// Ends the process by `signal` with its default action, as if the handler had
// never been there, so the parent sees how the run ended.
[[noreturn]] void endBySignal(int signal);

// Stops the process as SIGTSTP would by default and returns once it has been
// continued; the SIGCONT of that continuation is not reported.
void stopForJobControl();

}  // namespace lifeexp
