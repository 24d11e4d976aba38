#include "platform/RawMode.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/TerminalCodes.h"

namespace lifeexp {

RawMode* RawMode::active_ = nullptr;

RawMode::RawMode(int inFd, int outFd) : in_(inFd), out_(outFd), found_{} {
    if (tcgetattr(in_, &found_) != 0) {
        throw TerminalSettingsFailure{TerminalSettingsFailure::Step::Read, errno};
    }
    enter();
    active_ = this;
    previousTerminate_ = std::set_terminate(&RawMode::leaveOnTerminate);
}

RawMode::~RawMode() {
    leave();
    std::set_terminate(previousTerminate_);
    active_ = nullptr;
}

void RawMode::enter() {
    termios raw = found_;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
    // One byte is enough for read() to return; the key source polls first.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSADRAIN keeps keys typed ahead of the program.
    while (tcsetattr(in_, TCSADRAIN, &raw) != 0) {
        if (errno != EINTR)
            throw TerminalSettingsFailure{TerminalSettingsFailure::Step::Set, errno};
    }
    raw_ = true;
}

void RawMode::leave() noexcept {
    if (!raw_) return;
    raw_ = false;
    // Errors are ignored: after a hang-up there is no terminal to restore.
    const std::string_view normal = kNormalCursor;
    [[maybe_unused]] ssize_t written = write(out_, normal.data(), normal.size());
    while (tcsetattr(in_, TCSADRAIN, &found_) != 0 && errno == EINTR) {
    }
}

void RawMode::leaveOnTerminate() {
    if (active_ != nullptr) active_->leave();
    if (active_ != nullptr && active_->previousTerminate_ != nullptr) {
        active_->previousTerminate_();
    }
    std::abort();
}

}  // namespace lifeexp
