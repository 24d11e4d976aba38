/*
 * Delivers bytes to a descriptor, retrying until none are left, and moves a full buffer's bytes
 * into a larger array.
 */
#include "platform/ByteSink.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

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
                // A hang-up or error also ends the wait; the repeated write then reports it.
                if (poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
            }
            throw OutputFailure{errno};
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void OutputBuffer::grow(std::size_t size) {
    // With 6 of 8 bytes used, a request for 20 gives max(16, 26) = 26.
    const std::size_t capacity = std::max(2 * capacity_, size_ + size);
    std::unique_ptr<char[]> bytes(new char[capacity]);
    std::memcpy(bytes.get(), bytes_.get(), size_);
    // This frees the old array, so the copy comes first and earlier pointers from room or end
    // become invalid.
    bytes_ = std::move(bytes);
    capacity_ = capacity;
}

void OutputBuffer::growAndPush(char byte) {
    grow(1);
    bytes_[size_++] = byte;
}

}  // namespace lifeexp
