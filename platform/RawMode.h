// The terminal's raw mode, entered in one place and left in one place. Every
// way out of a run passes through leave(): the guard's destructor on a normal
// end or an exception, the key wait before a terminating signal is raised
// again or the process stops for job control, and std::terminate.
#pragma once

#include <termios.h>

#include <exception>

namespace lifeexp {

class RawMode {
public:
    // Notes the settings of `inFd` as found, then enters raw mode.
    RawMode(int inFd, int outFd);
    ~RawMode();
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;

    // Keys byte by byte without echo; Ctrl-C, Ctrl-Z and Ctrl-\ still arrive
    // as signals; no output processing (the display sends CR LF itself).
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
