#include "platform/TerminalSignals.h"

#include <signal.h>

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "platform/WakePipe.h"

namespace lifeexp {

namespace {

volatile std::sig_atomic_t terminatingNoted = 0;  // the first one's number
volatile std::sig_atomic_t suspendNoted = 0;
volatile std::sig_atomic_t continueNoted = 0;
volatile std::sig_atomic_t resizeNoted = 0;
volatile std::sig_atomic_t writing = 0;     // a BlockingWrite is open
volatile std::sig_atomic_t hangUpEnds = 0;  // SIGHUP's handler is installed
RestoreTerminal restoreTerminal = nullptr;
WakePipe wakeUp;

// The faults a program causes itself, and abort(): the run cannot go on from
// them, so their handler ends the process at once.
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};

// The other signals whose default action ends the process, besides the
// real-time ones. Not here: SIGINT, the break; SIGPIPE and SIGXFSZ, which the
// program ignores so that a write fails instead; SIGKILL, which no handler
// sees.
constexpr int kTerminating[] = {
    SIGHUP,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// The dispositions replaced, to be put back.
struct Replaced {
    int signal;
    struct sigaction found;
};
Replaced replaced[128];
std::size_t replacedCount = 0;

// A stack of its own for the fault handlers, so that a stack overflow, too,
// puts the terminal back.
alignas(16) char faultStack[64 * 1024];

[[noreturn]] void endAtOnce(int signal) {
    if (restoreTerminal != nullptr) restoreTerminal();
    endBySignal(signal);
}

extern "C" void noteTerminating(int signal) {
    if (terminatingNoted == 0) terminatingNoted = signal;
    if (writing != 0) endAtOnce(terminatingNoted);
    wakeUp.wake();
}

extern "C" void endOnFault(int signal) { endAtOnce(signal); }

extern "C" void noteJobControl(int signal) {
    if (signal == SIGTSTP) {
        suspendNoted = 1;
    } else if (signal == SIGCONT) {
        continueNoted = 1;
    } else {
        resizeNoted = 1;
    }
    wakeUp.wake();
}

// Installs `handler` for `signal` (without SA_RESTART, so that a blocked
// wait returns EINTR), unless the signal is found ignored. False on failure.
bool replace(int signal, void (*handler)(int), int flags = 0) {
    if (isIgnored(signal)) return true;
    if (replacedCount == std::size(replaced)) return false;
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    struct sigaction found = {};
    if (sigaction(signal, &action, &found) != 0) return false;
    replaced[replacedCount++] = {signal, found};
    if (signal == SIGHUP) hangUpEnds = 1;
    return true;
}

void unblock(int signal) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

bool installTerminalSignals(RestoreTerminal restore) {
    if (replacedCount != 0) return true;
    if (!wakeUp.open()) return false;
    restoreTerminal = restore;
    stack_t stack = {};
    stack.ss_sp = faultStack;
    stack.ss_size = sizeof faultStack;
    if (sigaltstack(&stack, nullptr) != 0) return false;
    for (int signal : kFaults) {
        if (!replace(signal, endOnFault, SA_ONSTACK)) return false;
    }
    for (int signal : kTerminating) {
        if (!replace(signal, noteTerminating)) return false;
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        if (!replace(signal, noteTerminating)) return false;
    }
    for (int signal : {SIGTSTP, SIGCONT, SIGWINCH}) {
        if (!replace(signal, noteJobControl)) return false;
    }
    return true;
}

void restoreSignalDispositions() {
    while (replacedCount > 0) {
        const Replaced& entry = replaced[--replacedCount];
        sigaction(entry.signal, &entry.found, nullptr);
    }
    hangUpEnds = 0;
}

int terminalSignalFd() { return wakeUp.readEnd(); }

int takeTerminalSignal() {
    // Drain first, then look at the notes: a signal in between leaves a stale
    // byte (a spurious wake-up later), never a lost signal.
    wakeUp.drain();
    if (const int signal = terminatingNoted; signal != 0) {
        terminatingNoted = 0;
        return signal;
    }
    for (auto [note, signal] :
         {std::pair{&suspendNoted, SIGTSTP}, std::pair{&continueNoted, SIGCONT},
          std::pair{&resizeNoted, SIGWINCH}}) {
        if (*note != 0) {
            *note = 0;
            return signal;
        }
    }
    return 0;
}

bool noteHangUp() {
    if (hangUpEnds == 0) return false;
    if (terminatingNoted == 0) terminatingNoted = SIGHUP;
    return true;
}

BlockingWrite::BlockingWrite() {
    writing = 1;
    if (const int signal = terminatingNoted; signal != 0) endAtOnce(signal);
}

BlockingWrite::~BlockingWrite() { writing = 0; }

void endBySignal(int signal) {
    std::signal(signal, SIG_DFL);
    unblock(signal);
    std::raise(signal);
    // Only reached if the default action does not end the process.
    std::_Exit(128 + signal);
}

void stopForJobControl() {
    std::signal(SIGTSTP, SIG_DFL);
    unblock(SIGTSTP);
    std::raise(SIGTSTP);
    // Continued: the handler notes the next suspend again.
    installNoteHandler(SIGTSTP, noteJobControl);
    continueNoted = 0;
}

}  // namespace lifeexp
