// The built program on pipes and files: its opening rows up to the first
// prompt and each way its run ends, with the exit status and standard error.
// Every wait has a deadline, so a hanging program fails the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "support/ReadFile.h"

extern char** environ;

namespace lifeexp {
namespace {

using testing::readFile;
using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(10);

// Everything before the first key wait: the introduction, then the age
// prompt, as the golden under-20 run shows them before the echo of its answer.
const std::string kOpening = [] {
    const std::string data = LIFEEXP_TEST_DATA;
    const std::string input = readFile(data + "/under_twenty.in");
    const std::string output = readFile(data + "/under_twenty.out");
    const std::size_t echo = output.find(input.substr(0, input.find('\n')));
    if (input.empty() || echo == std::string::npos) {
        std::fprintf(stderr, "no golden under-20 run in %s\n", data.c_str());
        std::abort();
    }
    return output.substr(0, echo);
}();

// Standard input, output and error of the child: a descriptor to hand over,
// or kClose to start it with that descriptor closed.
constexpr int kClose = -1;

pid_t spawn(int in, int out, int err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int targets[] = {0, 1, 2};
    const int sources[] = {in, out, err};
    for (int i = 0; i < 3; ++i) {
        if (sources[i] == kClose) {
            posix_spawn_file_actions_addclose(&actions, targets[i]);
        } else {
            posix_spawn_file_actions_adddup2(&actions, sources[i], targets[i]);
        }
    }
    char* argv[] = {const_cast<char*>(LIFEEXP_BINARY), nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, LIFEEXP_BINARY, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Reads `fd` until `done` holds for what was read, end of file, or the deadline.
template <class Done>
std::string readUntil(int fd, Done done) {
    std::string text;
    const auto deadline = Clock::now() + kDeadline;
    while (!done(text) && Clock::now() < deadline) {
        pollfd ready = {fd, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

std::string readAll(int fd) {
    return readUntil(fd, [](const std::string&) { return false; });
}

// The exit status; the child is killed and the test fails at the deadline.
int waitExit(pid_t pid) {
    const auto deadline = Clock::now() + kDeadline;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the program did not end";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        // Close-on-exec: the child gets only the ends handed to it, so that
        // closing ours is an end of file for it.
        EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
        read = fds[0];
        write = fds[1];
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    void closeRead() {
        if (read != -1) close(read);
        read = -1;
    }
    void closeWrite() {
        if (write != -1) close(write);
        write = -1;
    }
};

struct Outcome {
    std::string out;
    std::string err;
    int status;
};

// Runs with `input` on a pipe that is closed behind it.
Outcome runWithInput(const std::string& input) {
    Pipe in, out, err;
    const pid_t pid = spawn(in.read, out.write, err.write);
    in.closeRead();
    out.closeWrite();
    err.closeWrite();
    EXPECT_EQ(write(in.write, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    in.closeWrite();
    Outcome run;
    run.out = readAll(out.read);
    run.err = readAll(err.read);
    run.status = waitExit(pid);
    return run;
}

TEST(StreamProgram, InputEndingAtTheFirstPromptIsTheBreakStop) {
    const Outcome run = runWithInput("");
    EXPECT_EQ(run.out, kOpening + "\n*Break*\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// Input that cannot be read ends the run as the end of input does, on the
// same screen; then one line says why, and the status is 1.
TEST(StreamProgram, InputThatCannotBeReadEndsAsTheEndOfInputThenOneLine) {
    struct Case {
        const char* what;
        int in;
        int error;
    };
    const Case cases[] = {
        {"a directory", open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC), EISDIR},
        {"open for writing only", open("/dev/null", O_WRONLY | O_CLOEXEC), EBADF},
        {"not open at all", kClose, EBADF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pipe out, err;
        const pid_t pid = spawn(c.in, out.write, err.write);
        if (c.in != kClose) close(c.in);
        out.closeWrite();
        err.closeWrite();
        EXPECT_EQ(readAll(out.read), kOpening + "\n*Break*\n");
        EXPECT_EQ(readAll(err.read),
                  std::string("lifeexp: cannot read input: ") + std::strerror(c.error) + "\n");
        EXPECT_EQ(waitExit(pid), 1);
    }
}

TEST(StreamProgram, AgeUnderTwentyIsTheNormalEnd) {
    const Outcome run = runWithInput("19\r\n");
    EXPECT_EQ(run.out, kOpening + "19\nSorry, you must be at least 20.\n\n");
    EXPECT_EQ(run.status, 0);
}

TEST(StreamProgram, InterruptWhileWaitingOnAnOpenPipe) {
    Pipe in, out;
    const pid_t pid = spawn(in.read, out.write, STDERR_FILENO);
    in.closeRead();
    out.closeWrite();
    // The prompt arrives while the program waits: it flushed before the wait.
    const std::string opening =
        readUntil(out.read, [](const std::string& text) { return text.size() >= kOpening.size(); });
    EXPECT_EQ(opening, kOpening);
    kill(pid, SIGINT);
    EXPECT_EQ(readAll(out.read), "\n*Break*\n");
    EXPECT_EQ(waitExit(pid), 0);
}

TEST(StreamProgram, ClosedPipeEndsWithStatusOneQuietly) {
    Pipe out, err;
    out.closeRead();
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t pid = spawn(devNull, out.write, err.write);
    close(devNull);
    out.closeWrite();
    err.closeWrite();
    EXPECT_EQ(readAll(err.read), "");
    EXPECT_EQ(waitExit(pid), 1);
}

TEST(StreamProgram, FullDeviceEndsWithStatusOneAndOneLine) {
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_NE(full, -1);
    Pipe err;
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t pid = spawn(devNull, full, err.write);
    close(devNull);
    close(full);
    err.closeWrite();
    EXPECT_EQ(readAll(err.read),
              std::string("lifeexp: cannot write output: ") + std::strerror(ENOSPC) + "\n");
    EXPECT_EQ(waitExit(pid), 1);
}

}  // namespace
}  // namespace lifeexp
