// Which file a path names, to tell when two names are one file: an output
// that is the run's own input, or the report and the transcript in one file,
// would destroy one of them. A file that is there is known by its device and
// inode, after every link; one not made yet by the directory it would be made
// in and its name there.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace lifeexp {

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;  // for a file not made yet: its name in that directory
    bool regular = false;
    bool pipe = false;  // a FIFO, or a pipe that a descriptor is

    friend bool operator==(const FileId&, const FileId&) = default;
};

// The path with every link in its last component followed, even one that
// names nothing yet (the file the shell's > would create); the errno when
// that cannot be done (ELOOP for a loop of links).
struct FollowedPath {
    std::string path;
    int error = 0;
};
FollowedPath followLinks(const std::string& path);

// The file `path` names, or none when neither it nor its directory is there.
std::optional<FileId> fileIdOf(const std::string& path);

// The file open on `fd`, or none when it is closed.
std::optional<FileId> fileIdOf(int fd);

// Whether two names are one file that writing one of them would destroy: a
// regular file, or a file not made yet; a device or a pipe is written as it
// is and destroys nothing.
bool sameWrittenFile(const std::optional<FileId>& a, const std::optional<FileId>& b);

// Whether writing `output` would change what is read from `input`: one file
// that writing destroys, or one pipe, whose bytes the run would read back
// as its own answers (or never see again).
bool writesIntoInput(const std::optional<FileId>& output, const std::optional<FileId>& input);

// The problem, when an output of the run would destroy one of its inputs
// (standard input, the answers file) or the other output, or the transcript
// would empty the run's own output or error stream; none when each is its own.
std::optional<std::string> outputClash(const std::string& reportPath,
                                       const std::string& transcriptPath,
                                       const std::string& answersPath);

// The descriptor of the run's own output (1) or error stream (2) that `path`
// names, written through it after the run as "-" is; -1 for another file.
int streamNamed(const std::string& path);

}  // namespace lifeexp
