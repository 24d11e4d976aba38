#include "platform/KeyWait.h"

// poll() on a terminal device is unreliable on macOS (it has answered
// POLLNVAL), so there the wait uses select(); elsewhere poll(), which has no
// limit on descriptor numbers. The build can ask for either
// (LIFEEXP_KEY_WAIT_SELECT, from LIFEEXP_KEY_WAIT in CMakeLists.txt), so that
// the select() path is built and its terminal tests run on Linux as well.
#ifndef LIFEEXP_KEY_WAIT_SELECT
#ifdef __APPLE__
#define LIFEEXP_KEY_WAIT_SELECT 1
#else
#define LIFEEXP_KEY_WAIT_SELECT 0
#endif
#endif

#if LIFEEXP_KEY_WAIT_SELECT
#include <sys/select.h>

#include <algorithm>
#include <cerrno>
#else
#include <poll.h>
#endif

namespace lifeexp {

#if LIFEEXP_KEY_WAIT_SELECT

KeyWait waitForKey(int inputFd, int wakeFd, int timeoutMs) {
    // A descriptor that an fd_set cannot hold fails the wait, as poll()
    // reports a bad one.
    if (inputFd < 0 || inputFd >= FD_SETSIZE || wakeFd >= FD_SETSIZE) {
        errno = EINVAL;
        return {-1, false, false};
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(inputFd, &readable);
    if (wakeFd >= 0) FD_SET(wakeFd, &readable);
    timeval limit = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    const int ready = select(std::max(inputFd, wakeFd) + 1, &readable, nullptr, nullptr,
                             timeoutMs < 0 ? nullptr : &limit);
    return {ready, ready > 0 && FD_ISSET(inputFd, &readable), false};
}

bool readTellsHangUp(const KeyWait&, long got, int error) { return got == 0 || error == EIO; }

#else

KeyWait waitForKey(int inputFd, int wakeFd, int timeoutMs) {
    pollfd fds[] = {{inputFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const int ready = poll(fds, 2, timeoutMs);
    if (ready <= 0) return {ready, false, false};
    return {ready, fds[0].revents != 0, (fds[0].revents & POLLHUP) != 0};
}

bool readTellsHangUp(const KeyWait& wait, long got, int) { return got == 0 || wait.hungUp; }

#endif

}  // namespace lifeexp
