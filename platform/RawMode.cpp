#include "platform/RawMode.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/SignalNotes.h"
#include "platform/TerminalCodes.h"

namespace lifeexp {

RawMode* RawMode::active_ = nullptr;

RawMode::RawMode(int inFd, int outFd) : in_(inFd), out_(outFd), found_{}, rawSettings_{} {
    if (tcgetattr(in_, &found_) != 0) {
        throw TerminalSettingsFailure{TerminalSettingsFailure::Step::Read, errno};
    }
    // Known before raw mode begins, so that a signal handler can always leave it.
    active_ = this;
    try {
        enter();
    } catch (...) {
        active_ = nullptr;
        throw;
    }
    previousTerminate_ = std::set_terminate(&RawMode::leaveOnTerminate);
}

RawMode::~RawMode() {
    leave();
    std::set_terminate(previousTerminate_);
    active_ = nullptr;
}

namespace {

// TCSANOW: output still on its way is not waited for (a terminal that stopped
// reading would hold the program for ever), and keys typed ahead are kept.
bool setNow(int fd, const termios& settings) {
    while (tcsetattr(fd, TCSANOW, &settings) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// How long leaveNow() gives the terminal to take the normal cursor.
constexpr int kCursorWaitMs = 50;

}  // namespace

void RawMode::enter() {
    termios raw = found_;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
    // One byte is enough for read() to return; the key source polls first.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    rawSettings_ = raw;
    // Raw from before the settings change: a handler in between puts back the
    // settings found, which does no harm.
    raw_ = 1;
    if (!setNow(in_, raw)) {
        raw_ = 0;
        throw TerminalSettingsFailure{TerminalSettingsFailure::Step::Set, errno};
    }
}

void RawMode::leave() noexcept {
    if (raw_ == 0) return;
    // Opened first: a terminating signal noted before ends the process here,
    // through leaveNow(), with the settings as found.
    BlockingWrite writing;
    // Errors are ignored: after a hang-up there is no terminal to restore.
    // Raw until the settings are back, so that a handler in between puts
    // them back too.
    setNow(in_, found_);
    raw_ = 0;
    std::string_view normal = kNormalCursor;
    while (!normal.empty()) {
        const ssize_t written = write(out_, normal.data(), normal.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        normal.remove_prefix(static_cast<std::size_t>(written));
    }
}

void RawMode::leaveNow() noexcept {
    if (raw_ == 0) return;
    const int savedErrno = errno;
    setNow(in_, found_);
    raw_ = 0;
    // The cursor's few bytes are written when the terminal has room for
    // them; one that stopped reading does not get them.
    pollfd writable = {out_, POLLOUT, 0};
    if (poll(&writable, 1, kCursorWaitMs) == 1 && (writable.revents & POLLOUT) != 0) {
        [[maybe_unused]] const ssize_t written =
            write(out_, kNormalCursor.data(), kNormalCursor.size());
    }
    errno = savedErrno;
}

void RawMode::leaveActiveNow() noexcept {
    if (RawMode* mode = active_) mode->leaveNow();
}

bool RawMode::inForce() const {
    termios now = {};
    if (raw_ == 0 || tcgetattr(in_, &now) != 0) return raw_ != 0;
    const termios& raw = rawSettings_;
    return now.c_iflag == raw.c_iflag && now.c_oflag == raw.c_oflag && now.c_cflag == raw.c_cflag &&
           now.c_lflag == raw.c_lflag && now.c_cc[VMIN] == raw.c_cc[VMIN] &&
           now.c_cc[VTIME] == raw.c_cc[VTIME];
}

void RawMode::leaveOnTerminate() {
    if (active_ != nullptr) active_->leave();
    if (active_ != nullptr && active_->previousTerminate_ != nullptr) {
        active_->previousTerminate_();
    }
    std::abort();
}

}  // namespace lifeexp
