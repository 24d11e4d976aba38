// The width a terminal gets at start-up, and how a session on a
// pseudo-terminal ends when a signal or an exception ends the run outside a
// key wait: by that signal, or by the C++ runtime's own message and abort,
// with the terminal's settings put back either way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "platform/PlainLineSession.h"
#include "platform/RawMode.h"
#include "platform/SignalNotes.h"
#include "platform/TerminalSession.h"

namespace lifeexp {
namespace {

// The two edges, each with its neighbours: 80 columns take 80-column rows,
// 79 the 40-column ones; 40 columns take the screen, 39 plain lines.
TEST(TerminalWidth, RowsAndScreenAtEachEdge) {
    const struct {
        int columns;
        int rowWidth;
        bool screen;
    } cases[] = {
        {0, 80, true},  // unknown: as wide
        {39, 40, false}, {40, 40, true}, {41, 40, true}, {79, 40, true},
        {80, 80, true},  {81, 80, true}, {1, 40, false}, {200, 80, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rowWidthFor(c.columns), c.rowWidth) << c.columns << " columns";
        EXPECT_EQ(terminalTakesScreen("xterm", c.columns), c.screen) << c.columns << " columns";
    }
    for (const char* term : {static_cast<const char*>(nullptr), "", "dumb"}) {
        EXPECT_FALSE(terminalTakesScreen(term, 80)) << (term == nullptr ? "unset" : term);
    }
}

// A pseudo-terminal whose follower side a session runs on; nobody reads
// what it is sent, which is little.
struct Pty {
    int leader = -1;
    int follower = -1;
    termios before{};

    Pty() {
        leader = posix_openpt(O_RDWR | O_NOCTTY);
        if (leader < 0 || grantpt(leader) != 0 || unlockpt(leader) != 0) return;
        follower = open(ptsname(leader), O_RDWR | O_NOCTTY);
        if (follower >= 0) tcgetattr(follower, &before);
    }
    ~Pty() {
        if (follower >= 0) close(follower);
        if (leader >= 0) close(leader);
    }
    // Whether the terminal has the settings it was found with.
    bool asFound() const {
        termios now{};
        return tcgetattr(follower, &now) == 0 && now.c_iflag == before.c_iflag &&
               now.c_oflag == before.c_oflag && now.c_lflag == before.c_lflag &&
               now.c_cflag == before.c_cflag;
    }
};

TEST(TerminalSessionDeathTest, ASignalNotedAfterTheLastKeyWaitEndsTheRunByIt) {
    Pty pty;
    ASSERT_GE(pty.follower, 0);
    EXPECT_EXIT(
        {
            const SignalNotes notes(NotedSignals::Screen, &RawMode::leaveActiveNow);
            {
                TerminalSession session(pty.follower, pty.follower, 80);
                raise(SIGTERM);  // noted: no key wait is to come
            }
            _exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
    EXPECT_TRUE(pty.asFound());
}

void failTheRun() { throw std::runtime_error("a fault in the run"); }

// As an exception that no handler catches: std::terminate, without the
// test framework's own catch in between.
void runUncaught(void (*body)()) noexcept { body(); }

TEST(TerminalSessionDeathTest, AnUncaughtExceptionReachesTheRuntimesMessage) {
    Pty pty;
    ASSERT_GE(pty.follower, 0);
    // The type and what() as the runtime prints them (libstdc++ and libc++
    // word the line differently), then abort().
    EXPECT_EXIT(
        {
            const SignalNotes notes(NotedSignals::Screen, &RawMode::leaveActiveNow);
            TerminalSession session(pty.follower, pty.follower, 80);
            runUncaught(failTheRun);
        },
        testing::KilledBySignal(SIGABRT), "runtime_error.*\n?.*a fault in the run");
    EXPECT_TRUE(pty.asFound());
}

}  // namespace
}  // namespace lifeexp
