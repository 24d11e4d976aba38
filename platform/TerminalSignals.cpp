#include "platform/TerminalSignals.h"

#include <csignal>
#include <cstdlib>

#include "platform/WakePipe.h"

namespace lifeexp {

namespace {

volatile std::sig_atomic_t terminatingNoted = 0;  // the signal's number
volatile std::sig_atomic_t suspendNoted = 0;
volatile std::sig_atomic_t continueNoted = 0;
WakePipe wakeUp;

constexpr int kTerminating[] = {SIGTERM, SIGHUP, SIGQUIT};

extern "C" void noteSignal(int signal) {
    if (signal == SIGTSTP) {
        suspendNoted = 1;
    } else if (signal == SIGCONT) {
        continueNoted = 1;
    } else {
        terminatingNoted = signal;
    }
    wakeUp.wake();
}

void unblock(int signal) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

bool installTerminalSignals() {
    if (!wakeUp.open()) return false;
    for (int signal : kTerminating) {
        if (!installNoteHandler(signal, noteSignal)) return false;
    }
    return installNoteHandler(SIGTSTP, noteSignal) && installNoteHandler(SIGCONT, noteSignal);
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
    if (suspendNoted != 0) {
        suspendNoted = 0;
        return SIGTSTP;
    }
    if (continueNoted != 0) {
        continueNoted = 0;
        return SIGCONT;
    }
    return 0;
}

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
    installNoteHandler(SIGTSTP, noteSignal);
    continueNoted = 0;
}

}  // namespace lifeexp
