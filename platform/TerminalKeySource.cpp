#include "platform/TerminalKeySource.h"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/KeyWait.h"
#include "platform/SignalNotes.h"

namespace lifeexp {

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
            if (!decoder_.holdsBytes()) heldWait_.reset();
            return *key;
        }
        if (ended_) return named(KeyName::EndOfInput);
        // Bytes already there are read before the held ones are given up,
        // even when their time is up: the run may have been slow to ask.
        const bool holds = decoder_.holdsBytes();
        const int timeout = holds ? heldWait_.msLeft(HeldKeyWait::Clock::now()) : -1;
        if ((holds && heldWait_.full()) || waitAndRead(timeout) == Wait::TimedOut) {
            // The rest did not come in time: the bytes stand as they are.
            const Key key = *decoder_.next(false);
            if (!decoder_.holdsBytes()) heldWait_.reset();
            return key;
        }
    }
}

TerminalKeySource::Wait TerminalKeySource::waitAndRead(int timeoutMs) {
    const KeyWait wait = waitForKey(fd_, signalWakeFd(), timeoutMs);
    if (wait.ready == 0) return Wait::TimedOut;
    if (wait.ready < 0) {
        // EINTR: a signal, whose note the caller looks at next.
        if (errno != EINTR) endInput(errno);
        return Wait::Ready;
    }
    if (wait.input) {
        char buffer[256];
        const ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got > 0) {
            decoder_.append(std::string_view(buffer, static_cast<std::size_t>(got)));
            heldWait_.bytesArrived(HeldKeyWait::Clock::now(), decoder_.heldSize());
        } else if (readTellsHangUp(wait, got, errno)) {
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
