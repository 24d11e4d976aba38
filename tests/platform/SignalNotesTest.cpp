// The signal notes: raised signals are noted once, wake a poll on the one
// pipe and are cleared by taking them; the dispositions and the signal stack
// found are put back at the end, and a terminating signal noted and not acted
// on ends the process by it then.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <csignal>
#include <vector>

#include "platform/SignalNotes.h"

namespace lifeexp {
namespace {

bool wakeFdReadable() {
    pollfd fd = {signalWakeFd(), POLLIN, 0};
    return poll(&fd, 1, 0) == 1 && (fd.revents & POLLIN) != 0;
}

extern "C" void someoneElsesHandler(int) {}

struct sigaction dispositionOf(int signal) {
    struct sigaction found = {};
    EXPECT_EQ(sigaction(signal, nullptr, &found), 0);
    return found;
}

// What a disposition does, for comparing one with another.
struct Disposition {
    void (*handler)(int);
    int flags;
    friend bool operator==(const Disposition&, const Disposition&) = default;
};

Disposition describe(int signal) {
    const struct sigaction found = dispositionOf(signal);
    return {found.sa_handler, found.sa_flags & (SA_RESTART | SA_ONSTACK | SA_SIGINFO)};
}

void setDisposition(int signal, void (*handler)(int), int flags) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ASSERT_EQ(sigaction(signal, &action, nullptr), 0);
}

TEST(SignalNotes, AnInterruptIsNotedOnceAndWakesThePipe) {
    const SignalNotes notes(NotedSignals::Interrupt);
    ASSERT_TRUE(notes.installed());
    EXPECT_FALSE(takeInterrupt());
    EXPECT_FALSE(wakeFdReadable());

    ASSERT_EQ(raise(SIGINT), 0);  // the process survives: the handler only notes it
    EXPECT_TRUE(interruptPending());
    EXPECT_TRUE(wakeFdReadable());
    EXPECT_TRUE(takeInterrupt());
    EXPECT_FALSE(wakeFdReadable());
    EXPECT_FALSE(takeInterrupt());

    // Two signals before the next wait are one interrupt.
    ASSERT_EQ(raise(SIGINT), 0);
    ASSERT_EQ(raise(SIGINT), 0);
    EXPECT_TRUE(takeInterrupt());
    EXPECT_FALSE(takeInterrupt());

    // The break alone: the other signals keep their defaults.
    EXPECT_EQ(dispositionOf(SIGTERM).sa_handler, SIG_DFL);
    EXPECT_EQ(dispositionOf(SIGWINCH).sa_handler, SIG_DFL);
}

TEST(SignalNotes, OnePipeWakesForEveryNoteUntilEachIsTaken) {
    const SignalNotes notes(NotedSignals::Screen);
    ASSERT_TRUE(notes.installed());
    ASSERT_EQ(raise(SIGWINCH), 0);
    ASSERT_EQ(raise(SIGINT), 0);
    ASSERT_EQ(raise(SIGTSTP), 0);  // noted, not acted on: the process goes on
    // Taking the break leaves the pipe readable for the notes still there, so
    // that a key wait that polls next wakes for them.
    EXPECT_TRUE(takeInterrupt());
    EXPECT_TRUE(wakeFdReadable());
    EXPECT_EQ(takeTerminalSignal(), SIGTSTP);
    EXPECT_TRUE(wakeFdReadable());
    EXPECT_EQ(takeTerminalSignal(), SIGWINCH);
    EXPECT_FALSE(wakeFdReadable());
    EXPECT_EQ(takeTerminalSignal(), 0);
    EXPECT_FALSE(takeInterrupt());
}

TEST(SignalNotes, HandlersDoNotRestartInterruptedCalls) {
    const SignalNotes notes(NotedSignals::Screen);
    ASSERT_TRUE(notes.installed());
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGRTMIN}) {
        const struct sigaction current = dispositionOf(signal);
        EXPECT_EQ(current.sa_flags & SA_RESTART, 0) << signal;
        EXPECT_NE(current.sa_handler, SIG_DFL) << signal;
        EXPECT_NE(current.sa_handler, SIG_IGN) << signal;
    }
}

TEST(SignalNotes, TheDispositionsAndStackFoundArePutBack) {
    // As a parent may leave them: ignored (nohup), someone else's handler,
    // the defaults.
    const std::vector<int> signals = {SIGINT,  SIGHUP,   SIGTERM, SIGQUIT, SIGUSR2,
                                      SIGSEGV, SIGWINCH, SIGTSTP, SIGCONT, SIGRTMAX};
    setDisposition(SIGHUP, SIG_IGN, 0);
    setDisposition(SIGTERM, someoneElsesHandler, SA_RESTART);
    setDisposition(SIGINT, someoneElsesHandler, 0);
    setDisposition(SIGWINCH, someoneElsesHandler, SA_RESTART);
    std::vector<Disposition> before;
    for (int signal : signals) before.push_back(describe(signal));
    stack_t stackBefore = {};
    ASSERT_EQ(sigaltstack(nullptr, &stackBefore), 0);
    {
        const SignalNotes notes(NotedSignals::Screen);
        ASSERT_TRUE(notes.installed());
        EXPECT_EQ(dispositionOf(SIGHUP).sa_handler, SIG_IGN);  // ignored stays ignored
        EXPECT_FALSE(noteHangUp());  // and a hang-up does not end the run by it
        EXPECT_NE(dispositionOf(SIGTERM).sa_handler, someoneElsesHandler);
        stack_t during = {};
        ASSERT_EQ(sigaltstack(nullptr, &during), 0);
        EXPECT_NE(during.ss_sp, stackBefore.ss_sp);
    }
    for (std::size_t i = 0; i < signals.size(); ++i) {
        EXPECT_EQ(describe(signals[i]), before[i]) << "signal " << signals[i];
    }
    stack_t stackAfter = {};
    ASSERT_EQ(sigaltstack(nullptr, &stackAfter), 0);
    EXPECT_EQ(stackAfter.ss_sp, stackBefore.ss_sp);
    EXPECT_EQ(stackAfter.ss_flags, stackBefore.ss_flags);
    for (int signal : {SIGHUP, SIGTERM, SIGINT, SIGWINCH}) setDisposition(signal, SIG_DFL, 0);
}

TEST(SignalNotesDeathTest, ASignalNotedAndNotActedOnEndsTheProcessAtTheEnd) {
    EXPECT_EXIT(
        {
            {
                const SignalNotes notes(NotedSignals::Screen);
                raise(SIGTERM);  // noted: nothing waits for a key any more
            }
            _exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
    // A hang-up of the terminal, noted by the key wait, ends the same way.
    EXPECT_EXIT(
        {
            {
                const SignalNotes notes(NotedSignals::Screen);
                if (!noteHangUp()) _exit(2);
            }
            _exit(0);
        },
        testing::KilledBySignal(SIGHUP), "");
}

TEST(SignalNotesDeathTest, ASignalDuringABlockingWriteEndsTheProcessAtOnce) {
    EXPECT_EXIT(
        {
            const SignalNotes notes(NotedSignals::Screen);
            const BlockingWrite writing;
            raise(SIGUSR1);
            _exit(0);
        },
        testing::KilledBySignal(SIGUSR1), "");
}

}  // namespace
}  // namespace lifeexp
