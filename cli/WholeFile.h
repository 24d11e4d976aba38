// Files: the answers file read a piece at a time; the report written whole
// or not at all.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>

namespace lifeexp {

// Reads what `fd` gives, a piece at a time, each to `take`, until its end or
// until `take` returns false. Returns the errno of a read that failed, or 0.
int readPieces(int fd, const std::function<bool(std::string_view)>& take);

// A file written whole or not at all, replacing what its path named. Opened
// before the run, so that a place where it cannot be written is found before
// the first question; written after it. The new file has no name until it is
// complete (O_TMPFILE, then linkat), so that a run killed on the way leaves
// nothing behind; where the file system cannot do that, it is made under a
// hidden name beside the old one and renamed over it, with the signals that
// would end the run held off until it is.
class WholeFile {
public:
    // How the new file is made: without a name where the file system can
    // (the default), or under a hidden name as where it cannot.
    enum class NewFile { UnnamedWherePossible, Hidden };

    explicit WholeFile(NewFile newFile = NewFile::UnnamedWherePossible) : newFile_(newFile) {}
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    ~WholeFile();

    // Finds the file `path` names (a link is followed, even one that names
    // nothing yet) and whether it may be written there. Returns the reason
    // when it may not.
    std::string open(const std::string& path);
    // Writes `text` and gives the file its name. A replaced file's mode, and
    // its owner and group where the process may set them, are kept; a device
    // or a pipe is written as it is. Returns the reason when it cannot be done.
    std::string write(std::string_view text);

private:
    std::string replaceNamed(std::string_view text);
    std::string nameUnnamed();
    // Gives the new file `fd` what the replaced one had, or a new file's mode.
    int keepAttributes(int fd) const;

    const NewFile newFile_;
    std::string target_;  // the file written, after links
    bool exists_ = false;
    struct stat existing_ = {};
    int unnamed_ = -1;  // the O_TMPFILE file, where there is one
    int device_ = -1;   // a device written in place, opened before the run
};

}  // namespace lifeexp
