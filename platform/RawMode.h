// The terminal's raw mode, entered in one place and left in one place. Every
// way out of a run passes through leave() or leaveNow(): the guard's
// destructor on a normal end or an exception, the key wait before a
// terminating signal is raised again or the process stops for job control,
// std::terminate, and a signal handler that ends the process at once. None of
// them waits for output to drain: the settings are put back at once.
#pragma once

#include <termios.h>

#include <csignal>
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
    // The settings exactly as found, and the terminal's normal cursor shown
    // (written as all output is, so a terminating signal ends a write that
    // blocks). Does nothing when not in raw mode.
    void leave() noexcept;
    // The same without waiting for anything: the normal cursor only if the
    // terminal takes it within a moment. Async-signal-safe.
    void leaveNow() noexcept;
    // leaveNow() for the raw mode in force, if any: what a signal handler does
    // before it ends the process.
    static void leaveActiveNow() noexcept;

    // Whether the terminal's settings are still those of raw mode: after a
    // stop, whoever had the terminal meanwhile may have changed them.
    bool inForce() const;

private:
    // std::terminate's way through leave().
    [[noreturn]] static void leaveOnTerminate();

    int in_;
    int out_;
    termios found_;
    termios rawSettings_;  // as entered
    volatile std::sig_atomic_t raw_ = 0;
    std::terminate_handler previousTerminate_;

    static RawMode* active_;
};

}  // namespace lifeexp
