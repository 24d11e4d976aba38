// The terminal's raw mode, entered in one place and left in one place. Every
// way out of a run passes through leave(): the guard's destructor on a normal
// end or an exception, the key wait before a terminating signal is raised
// again or the process stops for job control, and std::terminate.
#pragma once

#include <termios.h>

#include <exception>

namespace lifeexp {

// The terminal's settings could not be read, or raw mode could not be set
// (a job in an orphaned background group gets EIO): `error` is the errno
// value. Thrown by RawMode; at start-up, main ends the program with one line
// on standard error and status 1.
struct TerminalSettingsFailure {
    enum class Step { Read, Set };
    Step step;
    int error;
};

class RawMode {
public:
    // Notes the settings of `inFd` as found, then enters raw mode. Throws
    // TerminalSettingsFailure, the terminal unchanged.
    RawMode(int inFd, int outFd);
    ~RawMode();
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;

    // Keys byte by byte without echo; Ctrl-C, Ctrl-Z and Ctrl-\ still arrive
    // as signals; no output processing (the display sends CR LF itself).
    // Throws TerminalSettingsFailure when the settings cannot be set.
    void enter();
    // The settings exactly as found, and the terminal's normal cursor shown.
    // Does nothing when not in raw mode.
    void leave() noexcept;

private:
    // std::terminate's way through leave().
    [[noreturn]] static void leaveOnTerminate();

    int in_;
    int out_;
    termios found_;
    bool raw_ = false;
    std::terminate_handler previousTerminate_;

    static RawMode* active_;
};

}  // namespace lifeexp
