// The stream's byte-to-key rules on memory, and the key source over a pipe:
// end of input, interrupts noted before a wait and during one.
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "platform/Interrupt.h"
#include "platform/StreamKeyDecoder.h"
#include "platform/StreamKeySource.h"

namespace lifeexp {
namespace {

Key ch(int code) { return Key{KeyName::Character, static_cast<std::uint8_t>(code)}; }
const Key kEnter{KeyName::Enter, 0};
const Key kRefused{KeyName::Refused, 0};

std::vector<Key> decodeAll(const std::string& bytes) {
    StreamKeyDecoder decoder;
    std::vector<Key> keys;
    for (char byte : bytes) decoder.decode(static_cast<std::uint8_t>(byte), keys);
    decoder.finish(keys);
    return keys;
}

std::string describe(const std::vector<Key>& keys) {
    std::string text;
    for (const Key& key : keys) {
        text += std::to_string(static_cast<int>(key.name));
        if (key.name == KeyName::Character) text += ":" + std::to_string(key.code);
        text += " ";
    }
    return text;
}

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::vector<Key> keys;
};

void expectDecodes(const std::vector<DecodeCase>& cases) {
    for (const DecodeCase& c : cases) {
        const std::vector<Key> keys = decodeAll(c.bytes);
        EXPECT_EQ(keys, c.keys) << c.what << ": got " << describe(keys);
    }
}

TEST(StreamKeyDecoder, ControlBytesAreTheKeysOfTheKeyTable) {
    const struct {
        int byte;
        KeyName name;
    } named[] = {
        {8, KeyName::Backspace}, {127, KeyName::Delete}, {27, KeyName::Escape},
        {9, KeyName::Tab},       {3, KeyName::Break},    {18, KeyName::Insert},
        {14, KeyName::End},      {5, KeyName::CtrlEnd},  {29, KeyName::Left},
        {28, KeyName::Right},    {11, KeyName::Refused}, {12, KeyName::Refused},
        {30, KeyName::Refused},  {31, KeyName::Refused}, {2, KeyName::Refused},
        {6, KeyName::Refused},   {0, KeyName::Refused},
    };
    for (const auto& n : named) {
        const std::vector<Key> expected = {Key{n.name, 0}};
        EXPECT_EQ(decodeAll(std::string(1, static_cast<char>(n.byte))), expected)
            << "byte " << n.byte;
    }
    // Every other byte below 128 is typed as itself.
    for (int byte : {1, 4, 7, 15, 16, 17, 19, 25, 26, 32, 34, 48, 65, 122, 126}) {
        const std::vector<Key> expected = {ch(byte)};
        EXPECT_EQ(decodeAll(std::string(1, static_cast<char>(byte))), expected) << "byte " << byte;
    }
}

TEST(StreamKeyDecoder, LineEndsAreOneEnterEach) {
    expectDecodes({
        {"CR", "a\rb", {ch('a'), kEnter, ch('b')}},
        {"LF", "a\nb", {ch('a'), kEnter, ch('b')}},
        {"CR LF", "a\r\nb", {ch('a'), kEnter, ch('b')}},
        {"CR CR", "\r\r", {kEnter, kEnter}},
        {"LF LF", "\n\n", {kEnter, kEnter}},
        {"LF CR", "\n\r", {kEnter, kEnter}},
        {"CR LF LF", "\r\n\n", {kEnter, kEnter}},
        {"CR LF CR LF", "\r\n\r\n", {kEnter, kEnter}},
        {"LF after a non-CR", "\rx\n", {kEnter, ch('x'), kEnter}},
    });
}

TEST(StreamKeyDecoder, KeysArriveWithTheByteThatCompletesThem) {
    StreamKeyDecoder decoder;
    std::vector<Key> keys;
    decoder.decode('\r', keys);  // Enter at once, not after a look at the next byte
    EXPECT_EQ(keys, (std::vector<Key>{kEnter}));
    keys.clear();
    decoder.decode('\n', keys);
    EXPECT_TRUE(keys.empty());
    decoder.decode(0xE2, keys);
    decoder.decode(0x99, keys);
    EXPECT_TRUE(keys.empty());
    decoder.decode(0xAA, keys);
    EXPECT_EQ(keys, (std::vector<Key>{ch(13)}));
}

TEST(StreamKeyDecoder, Utf8CharactersOfTheCodePageAreTyped) {
    expectDecodes({
        {"e acute", "é", {ch(130)}},
        {"note, the code of Enter", "♪", {ch(13)}},
        {"smiley", "☺", {ch(1)}},
        {"house, the code of Del", "⌂", {ch(127)}},
        {"no-break space", "\xC2\xA0", {ch(255)}},
        {"shade", "░", {ch(176)}},
        {"between line ends", "\r\xC3\xA9\n", {kEnter, ch(130), kEnter}},
    });
}

TEST(StreamKeyDecoder, EveryOtherHighByteIsRefusedOnItsOwn) {
    const Key r = kRefused;
    expectDecodes({
        {"stray continuation", "\x80", {r}},
        {"FF", "\xFF", {r}},
        {"lead at end of input", "A\xC3", {ch('A'), r}},
        {"lead then ASCII",
         "\xC3"
         "A",
         {r, ch('A')}},
        {"two of three then ASCII",
         "\xE2\x99"
         "A",
         {r, r, ch('A')}},
        {"lead then lead", "\xC3\xC3\xA9", {r, ch(130)}},
        {"lead then CR LF", "\xC3\r\n", {r, kEnter}},
        {"overlong two bytes", "\xC0\x80", {r, r}},
        {"overlong three bytes", "\xE0\x80\x80", {r, r, r}},
        {"surrogate", "\xED\xA0\x80", {r, r, r}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {r, r, r, r}},
        {"F5 lead", "\xF5\x80\x80\x80", {r, r, r, r}},
        {"euro sign, not in the code page", "€", {r, r, r}},
        {"emoji, not in the code page", "😀", {r, r, r, r}},
        {"A with macron", "Ā", {r, r}},
    });
}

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
    ASSERT_TRUE(installInterruptHandler());
    takeInterrupt();
    Pipe input;
    input.send("a\xC3\r\n");
    input.closeWriter();
    StreamKeySource source(input.fds[0]);
    EXPECT_EQ(source.nextKey(), ch('a'));
    EXPECT_EQ(source.nextKey(), kRefused);  // the lead byte refused, not lost
    EXPECT_EQ(source.nextKey(), kEnter);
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
    ASSERT_TRUE(installInterruptHandler());
    takeInterrupt();
    Pipe input;
    input.send("xy");
    StreamKeySource source(input.fds[0]);
    EXPECT_EQ(source.nextKey(), ch('x'));
    ASSERT_EQ(raise(SIGINT), 0);
    EXPECT_EQ(source.nextKey().name, KeyName::Break);
    EXPECT_EQ(source.nextKey(), ch('y'));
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

const std::vector<Key> kBreakThenZ = {Key{KeyName::Break, 0}, ch('z')};

TEST(StreamKeySource, InterruptWakesABlockedWait) {
    ASSERT_TRUE(installInterruptHandler());
    takeInterrupt();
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
    ASSERT_TRUE(installInterruptHandler());
    takeInterrupt();
    Pipe input;
    StreamKeySource source(input.fds[0], markInterruptBeforeTheWait);
    interruptsToMark = 1;
    EXPECT_EQ(twoKeysWatched(source, input, [] {}), kBreakThenZ);
    EXPECT_EQ(interruptsToMark, 0);
}

}  // namespace
}  // namespace lifeexp
