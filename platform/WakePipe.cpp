/*
 * Turns a signal into readable input, so that a poll() on the read end returns even when the
 * signal lands just before the wait begins. A handler calls wake(), and the main flow calls
 * drain() before it looks at what the handlers noted. open() has to succeed before a handler that
 * calls wake() is installed.
 */
#include "platform/WakePipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace lifeexp {

namespace {

// Makes a pipe end non-blocking and close-on-exec, and moves it above the
// standard descriptors. Returns the descriptor, or -1 (the end closed).
int preparePipeEnd(int fd) {
    // pipe() hands out the lowest free descriptors: with standard input closed, an end can arrive
    // as 0 and is copied to the first free number from 3 up.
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

bool WakePipe::open() {
    if (readEnd_ != -1) return true;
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
    readEnd_ = readEnd;
    writeEnd_ = writeEnd;
    return true;
}

void WakePipe::wake() const {
    // A handler can run between a failed call and its errno check in the main flow, so write()
    // must leave no trace there.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(writeEnd_, &byte, 1);
    errno = savedErrno;
}

void WakePipe::drain() const {
    if (readEnd_ == -1) return;
    char buffer[64];
    while (read(readEnd_, buffer, sizeof buffer) > 0) {
    }
}

bool installNoteHandler(int signal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked wait must wake up
    return sigaction(signal, &action, nullptr) == 0;
}

bool isIgnored(int signal) {
    struct sigaction found = {};
    // The handler fields may share storage, so sa_handler means something only without SA_SIGINFO.
    return sigaction(signal, nullptr, &found) == 0 && (found.sa_flags & SA_SIGINFO) == 0 &&
           found.sa_handler == SIG_IGN;
}

}  // namespace lifeexp
