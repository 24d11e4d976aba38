#include "platform/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace lifeexp {

void holdClosedStandardDescriptors() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // Input gets the end for writing and output the end for reading, so
        // that the run's reads and writes fail with EBADF, as they would
        // have. The lower numbers being open, the pipe takes fd itself.
        int ends[2];
        // Without a pipe nothing can hold the number: the run goes on as it
        // was started.
        if (pipe(ends) != 0) return;
        const int held = fd == STDIN_FILENO ? ends[1] : ends[0];
        if (held != fd) dup2(held, fd);
        for (const int end : ends) {
            if (end != fd) close(end);
        }
    }
}

}  // namespace lifeexp
