#include "platform/TerminalKeySource.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/Interrupt.h"
#include "platform/TerminalSignals.h"

namespace lifeexp {

namespace {

// How long the rest of a key's bytes may take, from the first. Terminals
// send a key's bytes, and their replies, at once, so this only ever splits a
// lone ESC from the key typed after it.
constexpr std::chrono::milliseconds kSequenceWait{50};

}  // namespace

TerminalKeySource::TerminalKeySource(int fd, std::function<void(int)> onSignal)
    : fd_(fd), onSignal_(std::move(onSignal)) {}

Key TerminalKeySource::nextKey() {
    for (;;) {
        if (takeInterrupt()) return named(KeyName::Break);
        if (const int signal = takeTerminalSignal(); signal != 0) {
            onSignal_(signal);
            continue;
        }
        if (const std::optional<Key> key = decoder_.next(!ended_)) {
            heldSince_.reset();
            return *key;
        }
        if (ended_) return named(KeyName::EndOfInput);
        const int timeout = decoder_.holdsBytes() ? msLeftForHeldKey() : -1;
        if (timeout == 0 || waitAndRead(timeout) == Wait::TimedOut) {
            // The rest did not come in time: the bytes stand as they are.
            heldSince_.reset();
            return *decoder_.next(false);
        }
    }
}

int TerminalKeySource::msLeftForHeldKey() {
    using namespace std::chrono;
    const steady_clock::time_point now = steady_clock::now();
    if (!heldSince_) heldSince_ = now;
    const auto left = ceil<milliseconds>(*heldSince_ + kSequenceWait - now);
    return static_cast<int>(std::max(left, milliseconds(0)).count());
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
        if (errno != EINTR) endInput(errno);
        return Wait::Ready;
    }
    if (fds[0].revents != 0) {
        char buffer[256];
        const ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got > 0) {
            decoder_.append(std::string_view(buffer, static_cast<std::size_t>(got)));
        } else if (got == 0 || (fds[0].revents & POLLHUP) != 0) {
            // A terminal that hung up reads as end of file or EIO: the end
            // of its session, by SIGHUP, as if the signal had come.
            if (!noteHangUp()) endInput(got == 0 ? EIO : errno);
        } else if (errno != EINTR && errno != EAGAIN) {
            endInput(errno);
        }
    }
    return Wait::Ready;
}

void TerminalKeySource::endInput(int error) {
    ended_ = true;
    readError_ = error;
}

}  // namespace lifeexp
