// The stream's key source over a pipe: end of input, interrupts noted before
// a wait, during one, and between the note and the wait.
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "platform/SignalNotes.h"
#include "platform/StreamKeySource.h"

namespace lifeexp {
namespace {

// A pipe whose read end the source reads; closed at the end of the test.
struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe() {
        closeWriter();
        if (fds[0] != -1) close(fds[0]);
    }
    void send(const std::string& bytes) {
        EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void closeWriter() {
        if (fds[1] != -1) close(fds[1]);
        fds[1] = -1;
    }
};

TEST(StreamKeySource, GivesEndOfInputForeverOnceTheInputEnds) {
    const SignalNotes notes(NotedSignals::Interrupt);
    ASSERT_TRUE(notes.installed());
    Pipe input;
    input.send("a\xC3\r\n");
    input.closeWriter();
    StreamKeySource source(input.fds[0]);
    EXPECT_EQ(source.nextKey(), character('a'));
    EXPECT_EQ(source.nextKey(), named(KeyName::Refused));  // the lead byte refused, not lost
    EXPECT_EQ(source.nextKey(), named(KeyName::Enter));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(source.nextKey().name, KeyName::EndOfInput);
}

TEST(StreamKeySource, AnUnreadableInputIsTheEndOfInput) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    close(fds[1]);  // fds[0] now names nothing
    StreamKeySource source(fds[0]);
    EXPECT_EQ(source.nextKey().name, KeyName::EndOfInput);
    EXPECT_EQ(source.nextKey().name, KeyName::EndOfInput);
}

TEST(StreamKeySource, InterruptNotedBeforeTheWaitComesBeforeWaitingInput) {
    const SignalNotes notes(NotedSignals::Interrupt);
    ASSERT_TRUE(notes.installed());
    Pipe input;
    input.send("xy");
    StreamKeySource source(input.fds[0]);
    EXPECT_EQ(source.nextKey(), character('x'));
    ASSERT_EQ(raise(SIGINT), 0);
    EXPECT_EQ(source.nextKey().name, KeyName::Break);
    EXPECT_EQ(source.nextKey(), character('y'));
}

// The source's next key from a silent pipe, while `meanwhile` runs on another
// thread. Should an interrupt not wake the wait, the key "z" sent 3 s later
// does, and the test fails instead of hanging. The key after a Break is that
// "z" too, sent then.
template <typename Meanwhile>
std::vector<Key> twoKeysWatched(StreamKeySource& source, Pipe& input, Meanwhile meanwhile) {
    std::atomic<bool> woke = false;
    std::thread watchdog([&] {
        meanwhile();
        for (int i = 0; i < 60 && !woke; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!woke) input.send("z");
    });
    const Key first = source.nextKey();
    woke = true;
    watchdog.join();
    if (first.name == KeyName::Break) input.send("z");
    return {first, source.nextKey()};
}

const std::vector<Key> kBreakThenZ = {Key{KeyName::Break, 0}, character('z')};

TEST(StreamKeySource, InterruptWakesABlockedWait) {
    const SignalNotes notes(NotedSignals::Interrupt);
    ASSERT_TRUE(notes.installed());
    Pipe input;
    StreamKeySource source(input.fds[0]);
    const pthread_t waiter = pthread_self();
    // The interrupt arrives while the source blocks on the pipe.
    EXPECT_EQ(twoKeysWatched(source, input,
                             [&] {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                 pthread_kill(waiter, SIGINT);
                             }),
              kBreakThenZ);
}

// The one race the wake-up pipe is there for: an interrupt that arrives after
// the source looked at the note and before its wait began interrupts no wait
// (no EINTR), and must still wake it. The seam marks it exactly there.
int interruptsToMark = 0;
void markInterruptBeforeTheWait() {
    if (interruptsToMark == 0) return;
    --interruptsToMark;
    ASSERT_EQ(raise(SIGINT), 0);  // handled at once: the note and the pipe's byte
}

TEST(StreamKeySource, InterruptBetweenTheNoteAndTheWaitWakesIt) {
    const SignalNotes notes(NotedSignals::Interrupt);
    ASSERT_TRUE(notes.installed());
    Pipe input;
    StreamKeySource source(input.fds[0], markInterruptBeforeTheWait);
    interruptsToMark = 1;
    EXPECT_EQ(twoKeysWatched(source, input, [] {}), kBreakThenZ);
    EXPECT_EQ(interruptsToMark, 0);
}

// The wait is announced only when no input is there to be read: keys sent
// ahead are taken without it, and the source then announces the one wait it
// is about to begin (here the announcement sends the byte that ends it).
TEST(StreamKeySource, AnnouncesAWaitOnlyWhenNoInputIsThere) {
    Pipe input;
    int waits = 0;
    StreamKeySource source(input.fds[0], [&] {
        ++waits;
        input.send("b");
    });
    input.send("a");
    EXPECT_EQ(source.nextKey(), character('a'));
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(source.nextKey(), character('b'));
    EXPECT_EQ(waits, 1);
}

}  // namespace
}  // namespace lifeexp
