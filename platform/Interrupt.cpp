#include "platform/Interrupt.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace lifeexp {
namespace {

volatile std::sig_atomic_t interruptNoted = 0;
int wakeRead = -1;
int wakeWrite = -1;

extern "C" void noteInterrupt(int) {
    const int savedErrno = errno;
    interruptNoted = 1;
    // Non-blocking: when the pipe is full a wake-up is already pending.
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(wakeWrite, &byte, 1);
    errno = savedErrno;
}

bool makeNonBlockingCloseOnExec(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags != -1 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) != -1 &&
           fcntl(fd, F_SETFD, FD_CLOEXEC) != -1;
}

}  // namespace

bool installInterruptHandler() {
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
    struct sigaction action = {};
    action.sa_handler = noteInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked wait must wake up
    return sigaction(SIGINT, &action, nullptr) == 0;
}

bool takeInterrupt() {
    // Drain first, then look at the flag: a signal between the two leaves a
    // stale byte (a spurious wake-up later), never a lost interrupt.
    if (wakeRead != -1) {
        char buffer[64];
        while (read(wakeRead, buffer, sizeof buffer) > 0) {
        }
    }
    if (interruptNoted == 0) return false;
    interruptNoted = 0;
    return true;
}

int interruptFd() { return wakeRead; }

}  // namespace lifeexp
