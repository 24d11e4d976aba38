#include "platform/TerminalSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace lifeexp {

namespace {

volatile std::sig_atomic_t terminatingNoted = 0;  // the signal's number
volatile std::sig_atomic_t suspendNoted = 0;
volatile std::sig_atomic_t continueNoted = 0;
int wakeRead = -1;
int wakeWrite = -1;

constexpr int kTerminating[] = {SIGTERM, SIGHUP, SIGQUIT};

extern "C" void noteSignal(int signal) {
    const int savedErrno = errno;
    if (signal == SIGTSTP) {
        suspendNoted = 1;
    } else if (signal == SIGCONT) {
        continueNoted = 1;
    } else {
        terminatingNoted = signal;
    }
    // Non-blocking: when the pipe is full a wake-up is already pending.
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(wakeWrite, &byte, 1);
    errno = savedErrno;
}

bool setHandler(int signal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked wait must wake up
    return sigaction(signal, &action, nullptr) == 0;
}

bool makeNonBlockingCloseOnExec(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags != -1 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) != -1 &&
           fcntl(fd, F_SETFD, FD_CLOEXEC) != -1;
}

void unblock(int signal) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

bool installTerminalSignals() {
    if (wakeRead == -1) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        if (!makeNonBlockingCloseOnExec(fds[0]) || !makeNonBlockingCloseOnExec(fds[1])) {
            const int savedErrno = errno;
            close(fds[0]);
            close(fds[1]);
            errno = savedErrno;
            return false;
        }
        wakeRead = fds[0];
        wakeWrite = fds[1];
    }
    for (int signal : kTerminating) {
        if (!setHandler(signal, noteSignal)) return false;
    }
    return setHandler(SIGTSTP, noteSignal) && setHandler(SIGCONT, noteSignal);
}

int terminalSignalFd() { return wakeRead; }

int takeTerminalSignal() {
    // Drain first, then look at the notes: a signal in between leaves a stale
    // byte (a spurious wake-up later), never a lost signal.
    if (wakeRead != -1) {
        char buffer[64];
        while (read(wakeRead, buffer, sizeof buffer) > 0) {
        }
    }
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
    setHandler(SIGTSTP, noteSignal);
    continueNoted = 0;
}

}  // namespace lifeexp
