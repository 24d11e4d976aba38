// A file written whole or not at all, both ways the new file can be made
// (unnamed until complete, or under a hidden name): what is left in the
// directory, the mode and the content, a link followed, and the places where
// it cannot be written found when it is opened.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "cli/WholeFile.h"

namespace lifeexp {
namespace {

// Each test runs once per way of making the new file, inside a fresh directory under /tmp that
// SetUp creates and TearDown empties and removes. The write helper opens a WholeFile in the tested
// way and then writes through it. It returns an empty string on success, or the failure's text
// with "open: " in front when it was opening that failed, so a test can tell the two steps apart.
// Most checks then compare what is on disk with what was there before, with names showing whether
// a stray file stayed behind.
class WholeFileTest : public testing::TestWithParam<WholeFile::NewFile> {
protected:
    void SetUp() override {
        char name[] = "/tmp/lifeexp-wholefile-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override {
        // names() returns a finished set before the first unlink, so the directory is not changed
        // while it is being read. unlink removes a symbolic link itself, which clears even a link
        // that points to itself; rmdir then needs the directory empty.
        for (const std::string& name : names()) unlink((dir_ + "/" + name).c_str());
        rmdir(dir_.c_str());
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    std::set<std::string> names() const {
        std::set<std::string> found;
        DIR* dir = opendir(dir_.c_str());
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // Only the two standard entries are skipped. Hidden names are kept, so a leftover
            // temporary file makes the comparisons fail.
            if (name != "." && name != "..") found.insert(name);
        }
        closedir(dir);
        return found;
    }

    static std::string contentOf(const std::string& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void put(const std::string& file, const std::string& text) {
        std::ofstream(file) << text;
    }

    std::string write(const std::string& file, const std::string& text) const {
        // The WholeFile is destroyed on return, so callers look at the directory after its
        // destructor has run.
        WholeFile whole(GetParam());
        const std::string failure = whole.open(file);
        return failure.empty() ? whole.write(text) : "open: " + failure;
    }

    std::string dir_;
};

TEST_P(WholeFileTest, ANewFileHasTheModeOfAnyNewFileAndNoOtherIsLeft) {
    // A new file's usual 0666 without the bits of 027 gives 0640. The mask belongs to the whole
    // process, hence it is put back right after the write.
    const mode_t mask = umask(027);
    EXPECT_EQ(write(path("r.json"), "new"), "");
    umask(mask);
    EXPECT_EQ(contentOf(path("r.json")), "new");
    struct stat status = {};
    ASSERT_EQ(stat(path("r.json").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(names(), std::set<std::string>{"r.json"});
}

TEST_P(WholeFileTest, AReplacedFileKeepsItsModeAndALinkToItTheOldText) {
    put(path("r.json"), "old, and longer than the new");
    ASSERT_EQ(chmod(path("r.json").c_str(), 0604), 0);
    // The hard link shares the old file's inode: the old text staying under it proves that a new
    // file took over the name and the old one was not overwritten.
    ASSERT_EQ(link(path("r.json").c_str(), path("hard").c_str()), 0);
    EXPECT_EQ(write(path("r.json"), "new"), "");
    EXPECT_EQ(contentOf(path("r.json")), "new");
    EXPECT_EQ(contentOf(path("hard")), "old, and longer than the new");
    struct stat status = {};
    ASSERT_EQ(stat(path("r.json").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    EXPECT_EQ(names(), (std::set<std::string>{"hard", "r.json"}));
}

TEST_P(WholeFileTest, ALinkIsFollowedEvenWhenItNamesNothingYet) {
    // The target is relative, so it resolves against the link's own directory and not the working
    // directory. The first write has to create it, the second replaces it.
    ASSERT_EQ(symlink("target.json", path("link").c_str()), 0);
    EXPECT_EQ(write(path("link"), "first"), "");
    EXPECT_EQ(write(path("link"), "second"), "");
    struct stat status = {};
    ASSERT_EQ(lstat(path("link").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(contentOf(path("target.json")), "second");
    EXPECT_EQ(names(), (std::set<std::string>{"link", "target.json"}));
}

TEST_P(WholeFileTest, APlaceWhereItCannotBeWrittenIsFoundWhenItIsOpened) {
    ASSERT_EQ(symlink("loop", path("loop").c_str()), 0);
    EXPECT_EQ(write(path("missing/r.json"), "x"), "open: No such file or directory");
    EXPECT_EQ(write(dir_, "x"), "open: Is a directory");
    EXPECT_EQ(write(path("loop"), "x"), "open: Too many levels of symbolic links");
    EXPECT_EQ(names(), std::set<std::string>{"loop"});
}

TEST_P(WholeFileTest, ADeviceIsWrittenInPlace) {
    EXPECT_EQ(write("/dev/null", "x"), "");
    // On Linux this device opens normally and fails each write for lack of space, so the message
    // carries no "open: ".
    EXPECT_EQ(write("/dev/full", "x"), "No space left on device");
}

INSTANTIATE_TEST_SUITE_P(BothWays, WholeFileTest,
                         testing::Values(WholeFile::NewFile::UnnamedWherePossible,
                                         WholeFile::NewFile::Hidden),
                         [](const testing::TestParamInfo<WholeFile::NewFile>& info) {
                             return std::string(
                                 info.param == WholeFile::NewFile::Hidden ? "Hidden" : "Unnamed");
                         });

}  // namespace
}  // namespace lifeexp
