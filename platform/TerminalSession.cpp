#include "platform/TerminalSession.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <csignal>

#include "platform/OutputFailure.h"
#include "platform/SignalNotes.h"

namespace lifeexp {

namespace {

// How long the cursor's move below the rows may wait for the terminal.
constexpr int kParkWaitMs = 50;

}  // namespace

int terminalColumns(int fd) {
    winsize size = {};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

int rowWidthFor(int terminalColumns) {
    return terminalColumns > 0 && terminalColumns < 80 ? 40 : 80;
}

void TerminalSession::Output::write(std::string_view bytes) {
    BlockingWrite writing;
    fd_.write(bytes);
}

TerminalSession::TerminalSession(int inFd, int outFd, int rowWidth)
    : out_(outFd),
      mode_(inFd, outFd),
      output_(outFd),
      display_(output_, rowWidth),
      keys_(inFd, [this](int signal) { actOnSignal(signal); }) {}

TerminalSession::~TerminalSession() { mode_.leave(); }

void TerminalSession::actOnSignal(int signal) {
    switch (signal) {
        case SIGWINCH:
            // The rows as the model has them, at the width of start-up.
            display_.resize(terminalColumns(out_));
            return;
        case SIGCONT:
            // Continued after a stop that was not ours (SIGSTOP): whoever had
            // the terminal meanwhile put their own settings back. A SIGCONT
            // while running finds raw mode in force and changes nothing.
            if (!mode_.inForce()) takeTerminalBack();
            return;
        case SIGTSTP:
            park();
            mode_.leave();
            stopForJobControl();
            takeTerminalBack();
            return;
        default:
            park();
            mode_.leaveNow();
            endBySignal(signal);
    }
}

void TerminalSession::park() {
    pollfd writable = {out_, POLLOUT, 0};
    if (poll(&writable, 1, kParkWaitMs) != 1 || (writable.revents & POLLOUT) == 0) return;
    try {
        display_.park();
    } catch (const OutputFailure&) {
        // After a hang-up there is no terminal to write to; go on all the same.
    }
}

void TerminalSession::takeTerminalBack() {
    try {
        mode_.enter();
    } catch (const TerminalSettingsFailure&) {
        // The terminal hung up while the run was stopped. Its SIGHUP, or the
        // end of input, ends the run at the key wait; the settings are those
        // it was found with.
        return;
    }
    display_.resize(terminalColumns(out_));
}

}  // namespace lifeexp
