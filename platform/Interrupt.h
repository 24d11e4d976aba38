// The interrupt signal (SIGINT, Ctrl-C at a cooked terminal or `kill -INT`),
// noted whenever it arrives and acted on at the next key wait. The handler
// only sets a flag and writes one byte to a pipe, so a key wait blocked in
// poll() wakes up; everything else happens in the main flow.
#pragma once

#include <csignal>

namespace lifeexp {

namespace detail {
// The note the handler sets; read through interruptPending() and taken by
// takeInterrupt() only.
extern volatile std::sig_atomic_t interruptNoted;
}  // namespace detail

// Installs the SIGINT handler (without SA_RESTART, so a blocked read or poll
// returns EINTR), unless SIGINT is found ignored, and creates the wake-up
// pipe. Safe to call more than once.
// Returns false, with errno set, when the pipe or the handler cannot be set up.
bool installInterruptHandler();

// Whether an interrupt was noted since the last call; clears the note and
// drains the wake-up pipe.
bool takeInterrupt();

// Whether an interrupt is noted, without clearing it or touching the pipe: a
// test for every key wait, inline as it is made so often; takeInterrupt()
// then takes it.
inline bool interruptPending() { return detail::interruptNoted != 0; }

// The read end of the wake-up pipe, to poll for POLLIN next to the input; it
// may become readable without a note pending (takeInterrupt() then says
// false). -1 before installInterruptHandler().
int interruptFd();

}  // namespace lifeexp
