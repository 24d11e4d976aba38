#include "platform/TerminalKeys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/Interrupt.h"
#include "platform/KeyDecoder.h"
#include "platform/TerminalSignals.h"

namespace lifeexp {

namespace {

// How long the rest of a key's bytes may take. Terminals send a key's bytes
// at once, so this only ever splits a lone ESC from the key typed after it.
constexpr int kSequenceWaitMs = 50;

}  // namespace

TerminalKeySource::TerminalKeySource(int fd, std::function<void(int)> onSignal)
    : fd_(fd), onSignal_(std::move(onSignal)) {}

Key TerminalKeySource::nextKey() {
    for (;;) {
        if (takeInterrupt()) return Key{KeyName::Break, 0};
        if (const int signal = takeTerminalSignal(); signal != 0) {
            onSignal_(signal);
            continue;
        }
        if (const auto decoded = decodeKey(pending_, !ended_)) {
            pending_.erase(0, decoded->length);
            return decoded->key;
        }
        if (ended_) return Key{KeyName::EndOfInput, 0};
        const int timeout = pending_.empty() ? -1 : kSequenceWaitMs;
        if (waitAndRead(timeout) == Wait::TimedOut) {
            // Nothing more came: the bytes stand as they are.
            const auto decoded = decodeKey(pending_, false);
            pending_.erase(0, decoded->length);
            return decoded->key;
        }
    }
}

TerminalKeySource::Wait TerminalKeySource::waitAndRead(int timeoutMs) {
    pollfd fds[] = {
        {fd_, POLLIN, 0},
        {interruptFd(), POLLIN, 0},
        {terminalSignalFd(), POLLIN, 0},
    };
    const int ready = poll(fds, 3, timeoutMs);
    if (ready == 0) return Wait::TimedOut;
    if (ready < 0) {
        // EINTR: a signal, whose note the caller looks at next.
        if (errno != EINTR) ended_ = true;
        return Wait::Ready;
    }
    if (fds[0].revents != 0) {
        char buffer[256];
        const ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got > 0) {
            pending_.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            // A hung-up terminal reads as end of file or EIO.
            ended_ = true;
        }
    }
    return Wait::Ready;
}

}  // namespace lifeexp
