#include "platform/StreamKeySource.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "platform/KeyTable.h"
#include "platform/SignalNotes.h"

namespace lifeexp {

StreamKeySource::StreamKeySource(int fd, std::function<void()> beforeWait)
    : fd_(fd), beforeWait_(std::move(beforeWait)) {
    if (isatty(fd) != 0) escapes_.emplace();
}

Key StreamKeySource::nextKey() {
    // The flag alone first: keys already read need no system call.
    if (interruptPending() && takeInterrupt()) return named(KeyName::Break);
    // Keys are decoded from the bytes read as they are asked for.
    for (;;) {
        if (const std::optional<Key> key = decoder_.next(unread_)) return *key;
        if (ended_) return named(KeyName::EndOfInput);
        if (!fill()) return named(KeyName::Break);
    }
}

bool StreamKeySource::fill() {
    for (;;) {
        // Input already there is read without a wait. Else, before the wait:
        // an interrupt from here on, before poll() has begun, finds no wait
        // to break off with EINTR; its byte in the wake-up pipe wakes it.
        pollfd ready[2] = {{fd_, POLLIN, 0}, {signalWakeFd(), POLLIN, 0}};
        int readyCount = poll(ready, 2, 0);
        if (readyCount == 0) {
            if (beforeWait_) beforeWait_();
            readyCount = poll(ready, 2, -1);
        }
        if (readyCount < 0) {
            if (errno == EINTR) {
                if (takeInterrupt()) return false;
                continue;
            }
            ended_ = true;  // cannot wait for input: as good as none left
            readError_ = errno;
        } else if ((ready[1].revents & POLLIN) != 0 && takeInterrupt()) {
            return false;
        } else if (ready[0].revents != 0) {
            const ssize_t got = read(fd_, buffer_.data(), buffer_.size());
            if (got > 0) {
                const std::span<const std::uint8_t> bytes(buffer_.data(),
                                                          static_cast<std::size_t>(got));
                if (!escapes_) {
                    unread_ = bytes;
                    return true;
                }
                unread_ = std::span(kept_.data(), escapes_->take(bytes, kept_.data()));
                if (!unread_.empty()) return true;
                continue;  // nothing but (part of) an escape sequence
            }
            if (got == 0) {
                ended_ = true;
            } else if (errno != EINTR && errno != EAGAIN) {
                // Input that cannot be read (a directory, a closed
                // descriptor, an I/O error): no key will come again.
                ended_ = true;
                readError_ = errno;
            }
        }
        if (ended_) {
            decoder_.finish();
            if (escapes_ && escapes_->finish()) {
                kept_[0] = kEscapeIntroducer;  // the Esc key, last
                unread_ = std::span(kept_.data(), 1);
            }
            return true;
        }
    }
}

}  // namespace lifeexp
