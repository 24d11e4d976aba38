#include "platform/TerminalSession.h"

#include <sys/ioctl.h>

#include <csignal>

#include "platform/Interrupt.h"
#include "platform/OutputFailure.h"
#include "platform/TerminalSignals.h"

namespace lifeexp {

namespace {

bool isTerminating(int signal) {
    return signal == SIGTERM || signal == SIGHUP || signal == SIGQUIT;
}

}  // namespace

int terminalColumns(int fd) {
    winsize size = {};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

int rowWidthFor(int terminalColumns) {
    return terminalColumns > 0 && terminalColumns < 80 ? 40 : 80;
}

TerminalSession::SignalNotes::SignalNotes() {
    // Without them the signals keep their default actions: the run still
    // ends, only without restoring the terminal or printing "*Break*".
    installInterruptHandler();
    installTerminalSignals();
}

TerminalSession::TerminalSession(int inFd, int outFd, int rowWidth)
    : mode_(inFd, outFd),
      sink_(outFd),
      display_(sink_, rowWidth),
      keys_(inFd, [this](int signal) { actOnSignal(signal); }) {}

TerminalSession::~TerminalSession() {
    mode_.leave();
    if (const int signal = takeTerminalSignal(); isTerminating(signal)) endBySignal(signal);
}

void TerminalSession::actOnSignal(int signal) {
    if (signal == SIGCONT) {
        // Continued after a stop that was not ours (SIGSTOP): whoever had the
        // terminal meanwhile may have changed it.
        takeTerminalBack();
        return;
    }
    try {
        display_.park();
    } catch (const OutputFailure&) {
        // After a hang-up there is no terminal to write to; go on all the same.
    }
    mode_.leave();
    if (isTerminating(signal)) endBySignal(signal);
    stopForJobControl();
    takeTerminalBack();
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
    display_.redraw();
}

}  // namespace lifeexp
