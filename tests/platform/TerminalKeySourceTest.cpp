// The terminal's key source over a pipe: a sequence split between two reads
// is still one key when the run asks for the next key late, its rest already
// there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/TerminalKeySource.h"

namespace lifeexp {
namespace {

TEST(TerminalKeySource, TheRestOfASequenceAlreadyThereIsReadBeforeItIsGivenUp) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The source reads 256 bytes at a time: the first read ends on the ESC.
    const std::string bytes = std::string(255, 'a') + "\x1b[D" + "b";
    ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    TerminalKeySource keys(fds[0], [](int) {});
    for (int i = 0; i < 255; ++i) ASSERT_EQ(keys.nextKey(), character('a')) << i;
    // Asked for long after the ESC came: its time is up, but the rest of its
    // sequence waits in the pipe.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(keys.nextKey(), named(KeyName::Left));
    EXPECT_EQ(keys.nextKey(), character('b'));
    close(fds[1]);
    EXPECT_EQ(keys.nextKey().name, KeyName::EndOfInput);
    close(fds[0]);
}

}  // namespace
}  // namespace lifeexp
