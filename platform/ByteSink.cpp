/*
 * Loops on write(2) until no bytes are left, sleeping in poll while a non-blocking descriptor is
 * full.
 */
#include "platform/ByteSink.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/OutputFailure.h"

namespace lifeexp {

void FdSink::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // A non-blocking descriptor inherited from the caller: wait
                // until it takes more.
                pollfd ready = {fd_, POLLOUT, 0};
                // An error or hang-up also wakes poll; the retried write then reports it.
                if (poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
            }
            throw OutputFailure{errno};
        }
        // After 4 of 10 bytes, the next pass writes the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace lifeexp
