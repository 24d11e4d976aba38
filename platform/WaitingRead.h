// read(2) for the input read before a run (an answers file, a batch's
// table), which may be standard input as the caller left it: non-blocking
// (a parent that set O_NONBLOCK on a pipe or terminal it shares) is waited
// on as a blocking descriptor would be, not taken for a failure.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace lifeexp {

// As read(2), across EINTR, and waiting for input where the descriptor has
// none yet (EAGAIN): the bytes read, 0 at the end, or -1 with errno.
ssize_t waitingRead(int fd, char* buffer, std::size_t size);

}  // namespace lifeexp
