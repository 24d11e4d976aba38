/*
 * Finds out whether two paths or streams lead to the same file, so that a run can be refused
 * before one output overwrites another or its own input. Files are compared by device and inode,
 * which sees through links and different spellings. A file that does not exist yet is known by its
 * directory's identity and its name there. outputClash() combines these checks into one message,
 * and streamNamed() tells whether a path is one of the standard output streams.
 */
#include "cli/SameFile.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "cli/Shown.h"

namespace lifeexp {

namespace {

// As many links as the system follows in one path before it says ELOOP.
constexpr int kMostLinks = 40;

// The directory part of a path, with its slash: "" for a bare name.
std::string directoryOf(const std::string& path) {
    // "out/run.txt" gives "out/" and "/run.txt" gives "/"; keeping the slash lets a name be
    // appended directly.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

FileId idOf(const struct stat& status, std::string name) {
    return {status.st_dev, status.st_ino, std::move(name), S_ISREG(status.st_mode),
            S_ISFIFO(status.st_mode)};
}

}  // namespace

FollowedPath followLinks(const std::string& path) {
    std::string followed = path;
    // Up to 40 links are followed, and the extra pass looks at what the fortieth leads to. A
    // circle of links ends in ELOOP.
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat status = {};
        if (lstat(followed.c_str(), &status) != 0) {
            // A missing file is no error here: the path reached is where an output would be
            // created.
            if (errno == ENOENT) return {followed, 0};
            return {followed, errno};
        }
        if (!S_ISLNK(status.st_mode)) return {followed, 0};
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t length = readlink(followed.c_str(), target.data(), target.size());
        if (length < 0) return {followed, errno};
        // readlink() neither ends the text with a null nor reports that it cut it, so a full
        // buffer has to count as too long.
        if (static_cast<std::size_t>(length) >= target.size()) return {followed, ENAMETOOLONG};
        const std::string named(target.data(), static_cast<std::size_t>(length));
        // A relative target starts from the link's own directory: "out/a" pointing to "b" leads to
        // "out/b".
        followed = named.starts_with('/') ? named : directoryOf(followed) + named;
    }
    return {path, ELOOP};
}

std::optional<FileId> fileIdOf(const std::string& path) {
    struct stat status = {};
    if (stat(path.c_str(), &status) == 0) return idOf(status, {});
    // stat() also fails for a link whose target is missing, so the links are followed by hand to
    // the place where the file would appear.
    const FollowedPath followed = followLinks(path);
    if (followed.error != 0) return std::nullopt;
    const std::string directory = directoryOf(followed.path);
    // A bare name lies in the current directory, so "run.txt" and "./run.txt" get the same id.
    if (stat(directory.empty() ? "." : directory.c_str(), &status) != 0) return std::nullopt;
    FileId id = idOf(status, followed.path.substr(directory.size()));
    id.regular = false;
    return id;
}

std::optional<FileId> fileIdOf(int fd) {
    struct stat status = {};
    if (fstat(fd, &status) != 0) return std::nullopt;
    return idOf(status, {});
}

std::optional<std::string> outputClash(const std::string& reportPath,
                                       const std::string& transcriptPath,
                                       const std::string& answersPath) {
    const bool hasReport = !reportPath.empty() && reportPath != "-";
    const std::optional<FileId> report = hasReport ? fileIdOf(reportPath) : std::nullopt;
    const std::optional<FileId> transcript =
        transcriptPath.empty() ? std::nullopt : fileIdOf(transcriptPath);
    // Standard input is checked even when the answers come from a file. An input that is absent or
    // cannot be identified is an empty optional, which clashes with nothing.
    const std::optional<FileId> inputs[] = {
        fileIdOf(STDIN_FILENO),
        answersPath.empty() || answersPath == "-" ? std::nullopt : fileIdOf(answersPath)};
    for (const std::optional<FileId>& input : inputs) {
        const bool pipe = input && input->pipe;
        if (writesIntoInput(report, input)) {
            return shownBytes(reportPath) + ": input file is output file (" +
                   (pipe ? "a pipe the run reads" : "the report would replace it") + ")";
        }
        if (writesIntoInput(transcript, input)) {
            return shownBytes(transcriptPath) + ": input file is output file (" +
                   (pipe ? "a pipe the run reads" : "the transcript would empty it") + ")";
        }
    }
    if (sameWrittenFile(report, transcript)) {
        return shownBytes(reportPath) + ": the report and the transcript would be one file";
    }
    // Only the transcript is compared with the run's own streams here; for the report,
    // streamNamed() can tell a caller which stream a path names.
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        if (sameWrittenFile(transcript, fileIdOf(fd))) {
            return shownBytes(transcriptPath) + ": the transcript would be the run's own " +
                   (fd == STDOUT_FILENO ? "output" : "error stream");
        }
    }
    return std::nullopt;
}

// Ids are compared outright, so a terminal or pipe counts too, unlike in sameWrittenFile(). If
// both streams are one file, standard output wins; -1 means neither.
int streamNamed(const std::string& path) {
    if (path == "-") return STDOUT_FILENO;
    const std::optional<FileId> named = fileIdOf(path);
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        const std::optional<FileId> stream = fileIdOf(fd);
        if (named && stream && *named == *stream) return fd;
    }
    return -1;
}

bool sameWrittenFile(const std::optional<FileId>& a, const std::optional<FileId>& b) {
    if (!a || !b || !(*a == *b)) return false;
    // Two outputs may share a device such as /dev/null or a terminal, as neither replaces the
    // other's content. Only a regular file, or one yet to be created and so carrying a name,
    // counts.
    return a->regular || !a->name.empty();
}

bool writesIntoInput(const std::optional<FileId>& output, const std::optional<FileId>& input) {
    // A pipe is neither regular nor named, so it needs its own test: a run writing into the pipe
    // it reads would be fed its own output.
    return sameWrittenFile(output, input) || (output && input && output->pipe && *output == *input);
}

}  // namespace lifeexp
