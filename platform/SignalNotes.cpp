#include "platform/SignalNotes.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace lifeexp {

volatile std::sig_atomic_t detail::interruptNoted = 0;

namespace {

volatile std::sig_atomic_t terminatingNoted = 0;  // the first one's number
volatile std::sig_atomic_t suspendNoted = 0;
volatile std::sig_atomic_t continueNoted = 0;
volatile std::sig_atomic_t resizeNoted = 0;
volatile std::sig_atomic_t writing = 0;     // a BlockingWrite is open
volatile std::sig_atomic_t hangUpEnds = 0;  // SIGHUP's handler is installed
RestoreTerminal restoreTerminal = nullptr;

// The wake-up pipe: non-blocking and close-on-exec, both ends above the
// standard descriptors, so that a program started with one of them closed
// never has the pipe take its place.
int wakeReadEnd = -1;
int wakeWriteEnd = -1;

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
// puts the terminal back; and the one found, to be put back.
alignas(16) char faultStack[64 * 1024];
stack_t foundStack = {};
bool stackReplaced = false;

// Makes a pipe end non-blocking and close-on-exec, and moves it above the
// standard descriptors. Returns the descriptor, or -1 (the end closed).
int preparePipeEnd(int fd) {
    if (fd < 3) {
        const int moved = fcntl(fd, F_DUPFD, 3);
        close(fd);
        if (moved == -1) return -1;
        fd = moved;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) == -1 ||
        fcntl(fd, F_SETFD, FD_CLOEXEC) == -1) {
        close(fd);
        return -1;
    }
    return fd;
}

bool openWakePipe() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const int readEnd = preparePipeEnd(fds[0]);
    const int writeEnd = preparePipeEnd(fds[1]);
    if (readEnd == -1 || writeEnd == -1) {
        const int savedErrno = errno;
        if (readEnd != -1) close(readEnd);
        if (writeEnd != -1) close(writeEnd);
        errno = savedErrno;
        return false;
    }
    wakeReadEnd = readEnd;
    wakeWriteEnd = writeEnd;
    return true;
}

void closeWakePipe() {
    if (wakeReadEnd == -1) return;
    close(wakeReadEnd);
    close(wakeWriteEnd);
    wakeReadEnd = wakeWriteEnd = -1;
}

// Async-signal-safe. When the pipe is full a wake-up is already pending.
void wake() {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wakeWriteEnd, &byte, 1);
    errno = savedErrno;
}

bool anyNoted() {
    return detail::interruptNoted != 0 || terminatingNoted != 0 || suspendNoted != 0 ||
           continueNoted != 0 || resizeNoted != 0;
}

// Empties the pipe before a note is looked at: a signal in between leaves a
// stale byte (a spurious wake-up later), never a lost note. What one take
// leaves noted for the other keeps the pipe readable.
void drainWakePipe() {
    if (wakeReadEnd == -1) return;
    char buffer[64];
    while (read(wakeReadEnd, buffer, sizeof buffer) > 0) {
    }
}

void keepAwakeForTheRest() {
    if (anyNoted()) wake();
}

[[noreturn]] void endAtOnce(int signal) {
    if (restoreTerminal != nullptr) restoreTerminal();
    endBySignal(signal);
}

extern "C" void noteInterrupt(int) {
    detail::interruptNoted = 1;
    wake();
}

extern "C" void noteTerminating(int signal) {
    if (terminatingNoted == 0) terminatingNoted = signal;
    if (writing != 0) endAtOnce(terminatingNoted);
    wake();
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
    wake();
}

bool isIgnored(int signal) {
    struct sigaction found = {};
    return sigaction(signal, nullptr, &found) == 0 && (found.sa_flags & SA_SIGINFO) == 0 &&
           found.sa_handler == SIG_IGN;
}

struct sigaction noteAction(void (*handler)(int), int flags) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;  // no SA_RESTART: a blocked wait must wake up
    return action;
}

// Installs `handler` for `signal`, unless the signal is found ignored, and
// keeps what it replaced. False on failure.
bool replace(int signal, void (*handler)(int), int flags = 0) {
    if (isIgnored(signal)) return true;
    if (replacedCount == std::size(replaced)) return false;
    const struct sigaction action = noteAction(handler, flags);
    struct sigaction found = {};
    if (sigaction(signal, &action, &found) != 0) return false;
    replaced[replacedCount++] = {signal, found};
    if (signal == SIGHUP) hangUpEnds = 1;
    return true;
}

bool installScreenSignals() {
    stack_t stack = {};
    stack.ss_sp = faultStack;
    stack.ss_size = sizeof faultStack;
    if (sigaltstack(&stack, &foundStack) != 0) return false;
    stackReplaced = true;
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

void putBackDispositions() {
    while (replacedCount > 0) {
        const Replaced& entry = replaced[--replacedCount];
        sigaction(entry.signal, &entry.found, nullptr);
    }
    if (stackReplaced) {
        sigaltstack(&foundStack, nullptr);
        stackReplaced = false;
    }
    hangUpEnds = 0;
    restoreTerminal = nullptr;
}

void unblock(int signal) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

SignalNotes::SignalNotes(NotedSignals which, RestoreTerminal restore) {
    // Nothing is noted before the handlers are there (a test's notes before
    // these are gone).
    for (volatile std::sig_atomic_t* note : {&detail::interruptNoted, &terminatingNoted,
                                             &suspendNoted, &continueNoted, &resizeNoted}) {
        *note = 0;
    }
    restoreTerminal = restore;
    // An interrupt ignored by whoever started the program (a background job
    // of a non-interactive shell) stays ignored, as every signal does.
    installed_ = openWakePipe() && replace(SIGINT, noteInterrupt) &&
                 (which == NotedSignals::Interrupt || installScreenSignals());
}

SignalNotes::~SignalNotes() {
    putBackDispositions();
    const int signal = terminatingNoted;
    terminatingNoted = 0;
    closeWakePipe();
    if (signal != 0) endBySignal(signal);
}

int signalWakeFd() { return wakeReadEnd; }

bool takeInterrupt() {
    drainWakePipe();
    const bool noted = detail::interruptNoted != 0;
    detail::interruptNoted = 0;
    keepAwakeForTheRest();
    return noted;
}

int takeTerminalSignal() {
    drainWakePipe();
    int taken = 0;
    if (const int signal = terminatingNoted; signal != 0) {
        terminatingNoted = 0;
        taken = signal;
    } else {
        for (auto [note, signal] :
             {std::pair{&suspendNoted, SIGTSTP}, std::pair{&continueNoted, SIGCONT},
              std::pair{&resizeNoted, SIGWINCH}}) {
            if (*note != 0) {
                *note = 0;
                taken = signal;
                break;
            }
        }
    }
    keepAwakeForTheRest();
    return taken;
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
    const struct sigaction action = noteAction(noteJobControl, 0);
    sigaction(SIGTSTP, &action, nullptr);
    continueNoted = 0;
}

}  // namespace lifeexp
