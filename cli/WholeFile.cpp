#include "cli/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lifeexp {

namespace {

std::string reason(int error) { return std::strerror(error); }

// Writes all of `text` to `fd`; the errno of a failure, or 0.
int writeAll(int fd, std::string_view text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// A device or a pipe (/dev/stdout, a FIFO) is written as it is: it cannot be
// replaced, and replacing it would be wrong.
std::string writeInPlace(const std::string& path, std::string_view text) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return reason(errno);
    const int error = writeAll(fd, text);
    if (close(fd) != 0 && error == 0) return reason(errno);
    return error == 0 ? std::string() : reason(error);
}

// The directory part of a path, with its slash: "" for a bare name.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

int readPieces(int fd, const std::function<bool(std::string_view)>& take) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0 || !take(std::string_view(buffer, static_cast<std::size_t>(n)))) return 0;
    }
}

std::string writeWholeFile(const std::string& path, std::string_view text) {
    struct stat existing = {};
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) return writeInPlace(path, text);
    // A link is followed: the file it names is the one replaced.
    std::string target = path;
    if (exists) {
        if (char* resolved = realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    // Replacing a file is writing it: one that may not be written is not
    // replaced, however writable its directory is.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return reason(errno);
    // The new file is made beside the old one, so that the rename replaces it
    // in one step; mkstemp creates it with O_EXCL, so it never opens a file
    // that was there before. Its name is short, so that a target whose name
    // is as long as a name can be still has room for it.
    std::string temporary = directoryOf(target) + ".lifeexp-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return reason(errno);
    const auto fail = [&](int error) {
        close(fd);
        unlink(temporary.c_str());
        return reason(error);
    };
    // mkstemp gives 0600: a new report is an ordinary file (0666 less the
    // umask), a replaced one keeps its mode.
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = exists ? existing.st_mode & 07777 : 0666 & ~mask;
    if (fchmod(fd, mode) != 0) return fail(errno);
    if (const int error = writeAll(fd, text); error != 0) return fail(error);
    if (fsync(fd) != 0) return fail(errno);
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return reason(error);
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return reason(error);
    }
    return {};
}

}  // namespace lifeexp
