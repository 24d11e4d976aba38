#include "platform/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace lifeexp {

void holdClosedStandardDescriptors() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is fd itself, the lower ones being open.
        // Input is opened for writing and output for reading, so that the
        // run's reads and writes fail with EBADF, as they would have.
        const int held = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        // Without /dev/null (a bare chroot) nothing can hold the number: the
        // run goes on as it was started.
        if (held < 0) return;
    }
}

}  // namespace lifeexp
