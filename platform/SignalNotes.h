// The signals a run acts on, noted by handlers that only set a flag and wake
// the key wait through one pipe; everything else happens in the main flow.
// - SIGINT (Ctrl-C at a cooked terminal, or `kill -INT`) is the break, acted
//   on at the next key wait;
// - on the screen, every signal whose default action ends the process ends it
//   too, by that same signal raised again with its default action, but only
//   after the terminal's settings and normal cursor are put back. The
//   asynchronous ones (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, the
//   real-time signals, …) are noted, and the key wait acts on them; one that
//   arrives while the terminal's output is being written, which a terminal
//   that stopped reading can block for ever, ends the process at once from
//   its handler, as the faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP,
//   SIGSYS) and SIGABRT always do;
// - on the screen, SIGTSTP suspends the run at the key wait, SIGCONT follows
//   a stop, and SIGWINCH asks for the screen to be drawn again;
// - a signal found ignored when the notes are installed stays ignored, as
//   whoever started the program meant (a background job of a non-interactive
//   shell, nohup).
#pragma once

#include <csignal>

namespace lifeexp {

// Puts the terminal back without waiting for anything; called from a
// handler, so it must be async-signal-safe.
using RestoreTerminal = void (*)() noexcept;

enum class NotedSignals {
    Interrupt,  // the break alone: a run on pipes or in plain lines
    Screen,     // the break and every signal above: a run on the screen
};

// The notes of one run, installed for as long as it exists: the handlers
// (without SA_RESTART, so that a blocked wait returns EINTR) and the wake-up
// pipe. `restore` is what a handler does before it ends the process. One at
// a time; its destructor puts back the dispositions and the signal stack it
// found, and then a terminating signal noted and not yet acted on ends the
// process by that signal.
class SignalNotes {
public:
    explicit SignalNotes(NotedSignals which, RestoreTerminal restore = nullptr);
    ~SignalNotes();
    SignalNotes(const SignalNotes&) = delete;
    SignalNotes& operator=(const SignalNotes&) = delete;

    // False when the pipe or a handler could not be set up: the signals not
    // installed keep their dispositions.
    bool installed() const { return installed_; }

private:
    bool installed_ = false;
};

namespace detail {
// The break's note; read through interruptPending(), taken by takeInterrupt().
extern volatile std::sig_atomic_t interruptNoted;
}  // namespace detail

// The read end of the wake-up pipe, to poll for POLLIN next to the input. It
// may be readable with nothing noted (a take then says none). -1 before the
// notes are installed.
int signalWakeFd();

// Whether a break is noted, without taking it: a test for every key, inline
// as it is made so often.
inline bool interruptPending() { return detail::interruptNoted != 0; }

// Whether a break was noted since the last call, the note taken.
bool takeInterrupt();

// The most urgent signal noted besides the break and not yet taken, its note
// taken: a terminating one first, then SIGTSTP, SIGCONT, SIGWINCH; 0 when
// none is.
int takeTerminalSignal();

// The terminal hung up: noted as its SIGHUP, when that ends the run (SIGHUP
// was not found ignored). False when it does not.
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

// Ends the process by `signal` with its default action, as if no handler had
// ever been there, so that the parent sees how the run ended.
[[noreturn]] void endBySignal(int signal);

// Stops the process as SIGTSTP would by default and returns once it has been
// continued; the SIGCONT of that continuation is not reported.
void stopForJobControl();

}  // namespace lifeexp
