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

// Makes a pipe end non-blocking and close-on-exec, and moves it above the
// standard descriptors: when the program was started with one of them
// closed, the pipe must not take its place. Returns -1 on failure.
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

}  // namespace

bool installInterruptHandler() {
    if (wakeRead == -1) {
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
        wakeRead = readEnd;
        wakeWrite = writeEnd;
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

bool interruptPending() { return interruptNoted != 0; }

int interruptFd() { return wakeRead; }

}  // namespace lifeexp
