#include "cli/WholeFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/SameFile.h"
#include "platform/WaitingRead.h"

namespace lifeexp {

namespace {

std::string reason(int error) { return std::strerror(error); }

// Writes all of `text` to `fd`; the errno of a failure, or 0.
int writeAll(int fd, std::string_view text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// A device or a pipe (/dev/null, a FIFO) is written as it is: it cannot be
// replaced, and replacing it would be wrong.
std::string writeInPlace(const std::string& path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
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

// Holds off, while it lives, every signal that could end the process from
// outside, so that a file given a hidden name is renamed or removed before
// the run can end. A signal that comes meanwhile acts once it is over.
class HeldSignals {
public:
    HeldSignals() {
        sigset_t held;
        sigfillset(&held);
        // Faults are the program's own and cannot wait.
        for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT})
            sigdelset(&held, fault);
        sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~HeldSignals() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t before_;
};

// A name beside `target` for the new file on its way to the target's name.
std::string hiddenName(const std::string& target, int attempt) {
    return directoryOf(target) + ".lifeexp-" + std::to_string(getpid()) + "-" +
           std::to_string(attempt);
}

}  // namespace

int readPieces(int fd, const std::function<bool(std::string_view)>& take) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = waitingRead(fd, buffer, sizeof buffer);
        if (n < 0) return errno;
        if (n == 0 || !take(std::string_view(buffer, static_cast<std::size_t>(n)))) return 0;
    }
}

WholeFile::~WholeFile() {
    if (unnamed_ >= 0) close(unnamed_);
    if (device_ >= 0) close(device_);
}

std::string WholeFile::open(const std::string& path) {
    const FollowedPath followed = followLinks(path);
    if (followed.error != 0) return reason(followed.error);
    target_ = followed.path;
    exists_ = stat(target_.c_str(), &existing_) == 0;
    if (!exists_ && errno == ENOENT && stat(path.c_str(), &existing_) == 0) {
        // A link that the kernel follows to a file with no path: /dev/fd/N
        // of a pipe, as the shell's >(command) gives. It is there, under the
        // name given.
        target_ = path;
        exists_ = true;
    }
    if (!exists_ && errno != ENOENT) return reason(errno);
    if (exists_ && S_ISDIR(existing_.st_mode)) return reason(EISDIR);
    // Replacing a file is writing it: one that may not be written is not
    // replaced, however writable its directory is.
    if (exists_ && faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
        return reason(errno);
    }
    if (exists_ && !S_ISREG(existing_.st_mode)) {
        // Written in place. A device is opened now, so that one that cannot
        // be (/dev/tty without a terminal) is found before the first
        // question; a FIFO only when the report is ready, since opening it
        // waits for its reader.
        if (S_ISFIFO(existing_.st_mode)) return {};
        device_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        return device_ < 0 ? reason(errno) : std::string();
    }
    const std::string directory = directoryOf(target_);
    const char* where = directory.empty() ? "." : directory.c_str();
    // In a sticky directory (/tmp) another user's file may be written but
    // not replaced: the rename would fail only after the run.
    struct stat place = {};
    if (exists_ && stat(where, &place) == 0 && (place.st_mode & S_ISVTX) != 0 && geteuid() != 0 &&
        existing_.st_uid != geteuid() && place.st_uid != geteuid()) {
        return reason(EPERM) + " (another user's file, in a directory that lets only its owner " +
               "replace it)";
    }
    // (The unnamed file is named through its /proc/self/fd entry.)
    if (newFile_ == NewFile::UnnamedWherePossible && access("/proc/self/fd", X_OK) == 0) {
        unnamed_ = ::open(where, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (unnamed_ >= 0) return {};
    } else {
        errno = EOPNOTSUPP;
    }
    // A file system without unnamed files: the directory must let a file be
    // made in it and renamed.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return reason(errno);
    if (faccessat(AT_FDCWD, where, W_OK | X_OK, AT_EACCESS) != 0) return reason(errno);
    return {};
}

std::string WholeFile::write(std::string_view text) {
    if (device_ >= 0) {
        const int error = writeAll(device_, text);
        const int closed = close(device_) == 0 ? 0 : errno;
        device_ = -1;
        if (error != 0 || closed != 0) return reason(error != 0 ? error : closed);
        return {};
    }
    if (exists_ && !S_ISREG(existing_.st_mode)) return writeInPlace(target_, text);
    if (unnamed_ < 0) return replaceNamed(text);
    if (const int error = keepAttributes(unnamed_); error != 0) return reason(error);
    if (const int error = writeAll(unnamed_, text); error != 0) return reason(error);
    if (fsync(unnamed_) != 0) return reason(errno);
    return nameUnnamed();
}

// The unnamed file given the target's name: straight to it when nothing is
// there, else under a hidden name that is then renamed over the target.
std::string WholeFile::nameUnnamed() {
    const std::string self = "/proc/self/fd/" + std::to_string(unnamed_);
    const auto link = [&](const std::string& name) {
        return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0
                   ? 0
                   : errno;
    };
    int error = link(target_);
    if (error != EEXIST) return error == 0 ? std::string() : reason(error);
    const HeldSignals held;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string hidden = hiddenName(target_, attempt);
        error = link(hidden);
        if (error == EEXIST) continue;
        if (error != 0) return reason(error);
        if (std::rename(hidden.c_str(), target_.c_str()) != 0) {
            error = errno;
            unlink(hidden.c_str());
            return reason(error);
        }
        return {};
    }
    return reason(EEXIST);
}

// Without O_TMPFILE: a new file beside the target, renamed over it.
std::string WholeFile::replaceNamed(std::string_view text) {
    const HeldSignals held;
    std::string hidden;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        hidden = hiddenName(target_, attempt);
        fd = ::open(hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0 && errno != EEXIST) return reason(errno);
    }
    if (fd < 0) return reason(EEXIST);
    int error = keepAttributes(fd);
    if (error == 0) error = writeAll(fd, text);
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(hidden.c_str(), target_.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(hidden.c_str());
        return reason(error);
    }
    return {};
}

int WholeFile::keepAttributes(int fd) const {
    if (!exists_) {
        // A new report is an ordinary file: 0666 less the umask.
        const mode_t mask = umask(0);
        umask(mask);
        return fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
    }
    // The owner where the process may give it (root may), else the group
    // alone (a group the user is in); else the file is the user's, as any
    // file the user writes anew. Before the mode: a change of owner clears
    // the set-id bits.
    if (fchown(fd, existing_.st_uid, existing_.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), existing_.st_gid) != 0) {
        // Neither may be given: the user's, as any file the user makes.
    }
    return fchmod(fd, existing_.st_mode & 07777) == 0 ? 0 : errno;
}

}  // namespace lifeexp
