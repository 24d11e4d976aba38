// The key wait's one system call: it returns when the terminal has something
// for read() (input, its end or an error), the wake-up pipe has a byte, a
// signal interrupts it, or the time is up. It waits with poll(), or with
// select() where poll() cannot be trusted on a terminal (macOS); which one is
// chosen when the program is built (LIFEEXP_KEY_WAIT in CMakeLists.txt).
#pragma once

namespace lifeexp {

struct KeyWait {
    // As poll() and select() return: above 0 when something is ready, 0 when
    // the time ran out, -1 with errno set when the wait failed (EINTR: a
    // signal came).
    int ready = 0;
    bool input = false;   // read() on the terminal will not block
    bool hungUp = false;  // the terminal hung up (poll() tells it; select() cannot)
};

// Whether a read() of the terminal after `wait` that returned `got` (0 or
// less; `error` is its errno) means that the terminal hung up: the end of
// file does; so does a failure where poll() saw the hang-up, and with
// select(), which cannot see one, a failure with EIO, as a hung-up
// terminal's read gives on Linux.
bool readTellsHangUp(const KeyWait& wait, long got, int error);

// Waits on `inputFd` and the pipe's read end `wakeFd` (none when negative)
// for at most `timeoutMs` milliseconds, or without a limit when it is -1.
KeyWait waitForKey(int inputFd, int wakeFd, int timeoutMs);

}  // namespace lifeexp
