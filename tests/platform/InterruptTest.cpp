// The interrupt note: raised signals are noted once, wake a poll on the pipe,
// and are cleared by taking them.
#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>

#include "platform/Interrupt.h"

namespace lifeexp {
namespace {

bool wakeFdReadable() {
    pollfd fd = {interruptFd(), POLLIN, 0};
    return poll(&fd, 1, 0) == 1 && (fd.revents & POLLIN) != 0;
}

TEST(Interrupt, SignalIsNotedOnceAndWakesThePipe) {
    ASSERT_TRUE(installInterruptHandler());
    ASSERT_TRUE(installInterruptHandler());  // a second call keeps the same pipe
    takeInterrupt();
    EXPECT_FALSE(takeInterrupt());
    EXPECT_FALSE(wakeFdReadable());

    ASSERT_EQ(raise(SIGINT), 0);  // the process survives: the handler only notes it
    EXPECT_TRUE(wakeFdReadable());
    EXPECT_TRUE(takeInterrupt());
    EXPECT_FALSE(wakeFdReadable());
    EXPECT_FALSE(takeInterrupt());

    // Two signals before the next wait are one interrupt.
    ASSERT_EQ(raise(SIGINT), 0);
    ASSERT_EQ(raise(SIGINT), 0);
    EXPECT_TRUE(takeInterrupt());
    EXPECT_FALSE(takeInterrupt());
}

TEST(Interrupt, HandlerDoesNotRestartInterruptedCalls) {
    ASSERT_TRUE(installInterruptHandler());
    struct sigaction current = {};
    ASSERT_EQ(sigaction(SIGINT, nullptr, &current), 0);
    EXPECT_EQ(current.sa_flags & SA_RESTART, 0);
    EXPECT_NE(current.sa_handler, SIG_DFL);
    EXPECT_NE(current.sa_handler, SIG_IGN);
}

}  // namespace
}  // namespace lifeexp
