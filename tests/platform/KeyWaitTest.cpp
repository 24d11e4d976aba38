// The key wait's call, in whichever form the build chose (poll() or
// select()): what it reports for a terminal with input, a wake-up byte, a
// terminal that hung up, a time limit and a signal; and that a read of a
// terminal that hung up is taken for the hang-up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/KeyWait.h"

namespace lifeexp {
namespace {

struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe() {
        close(fds[0]);
        close(fds[1]);
    }
    int readEnd() const { return fds[0]; }
    void put() const { ASSERT_EQ(write(fds[1], "x", 1), 1); }
};

TEST(KeyWait, SaysWhetherTheTerminalOrOnlyTheWakePipeIsReady) {
    Pipe input;
    Pipe wake;
    KeyWait wait = waitForKey(input.readEnd(), wake.readEnd(), 10);
    EXPECT_EQ(wait.ready, 0);
    EXPECT_FALSE(wait.input);

    wake.put();
    wait = waitForKey(input.readEnd(), wake.readEnd(), 1000);
    EXPECT_GT(wait.ready, 0);
    EXPECT_FALSE(wait.input);

    input.put();
    wait = waitForKey(input.readEnd(), wake.readEnd(), 0);
    EXPECT_GT(wait.ready, 0);
    EXPECT_TRUE(wait.input);
    EXPECT_FALSE(wait.hungUp);

    // No wake-up pipe (before the signal notes exist).
    wait = waitForKey(input.readEnd(), -1, -1);
    EXPECT_GT(wait.ready, 0);
    EXPECT_TRUE(wait.input);
}

TEST(KeyWait, ATerminalThatHungUpCanBeReadAndItsReadTellsTheHangUp) {
    const int leader = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(leader, 0);
    ASSERT_EQ(grantpt(leader), 0);
    ASSERT_EQ(unlockpt(leader), 0);
    const int follower = open(ptsname(leader), O_RDWR | O_NOCTTY);
    ASSERT_GE(follower, 0);
    EXPECT_EQ(waitForKey(follower, -1, 0).ready, 0);
    close(leader);
    const KeyWait wait = waitForKey(follower, -1, 1000);
    EXPECT_GT(wait.ready, 0);
    EXPECT_TRUE(wait.input);
    char byte;
    const ssize_t got = read(follower, &byte, 1);  // Linux: EIO
    const int error = errno;
    EXPECT_LE(got, 0);
    EXPECT_TRUE(readTellsHangUp(wait, got, error));
    close(follower);
}

extern "C" void noteNothing(int) {}

TEST(KeyWait, ASignalEndsAWaitWithoutALimit) {
    struct sigaction action = {};
    action.sa_handler = noteNothing;  // no SA_RESTART, as the program's handlers
    sigemptyset(&action.sa_mask);
    struct sigaction found = {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &found), 0);
    Pipe input;
    // Sent until the wait has ended: one sent before it began would be lost.
    std::atomic<bool> done = false;
    const pthread_t waiter = pthread_self();
    std::thread sender([&] {
        while (!done) {
            pthread_kill(waiter, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const KeyWait wait = waitForKey(input.readEnd(), -1, -1);
    const int error = errno;
    done = true;
    sender.join();
    sigaction(SIGUSR1, &found, nullptr);
    EXPECT_EQ(wait.ready, -1);
    EXPECT_EQ(error, EINTR);
    EXPECT_FALSE(wait.input);
}

}  // namespace
}  // namespace lifeexp
