/*
 * A read loop that goes round again after a signal or once poll() reports something, so a hang-up
 * or error surfaces through read() itself.
 */
#include "platform/WaitingRead.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace lifeexp {

ssize_t waitingRead(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = read(fd, buffer, size);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
        pollfd ready = {fd, POLLIN, 0};
        if (poll(&ready, 1, -1) < 0 && errno != EINTR) return -1;
    }
}

}  // namespace lifeexp
