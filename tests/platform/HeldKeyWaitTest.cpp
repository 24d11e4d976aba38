// How long held bytes wait for the rest of their key, on times the test
// gives: from the last byte, within a cap from the first and on the bytes.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/HeldKeyWait.h"

namespace lifeexp {
namespace {

using std::chrono::milliseconds;
const HeldKeyWait::Clock::time_point kStart{};

HeldKeyWait::Clock::time_point at(int ms) { return kStart + milliseconds(ms); }

TEST(HeldKeyWait, ALoneEscWaitsFiftyMillisecondsFromItsByte) {
    HeldKeyWait wait;
    wait.bytesArrived(at(0), 1);
    EXPECT_EQ(wait.msLeft(at(0)), 50);
    EXPECT_EQ(wait.msLeft(at(49)), 1);
    EXPECT_EQ(wait.msLeft(at(50)), 0);
    EXPECT_EQ(wait.msLeft(at(500)), 0);
}

TEST(HeldKeyWait, ASequenceThatComesSlowlyWaitsFromItsLastByte) {
    // A 200-byte string at a byte a millisecond (9600 baud): never given up.
    HeldKeyWait wait;
    for (int i = 0; i < 200; ++i) {
        wait.bytesArrived(at(i), static_cast<std::size_t>(i + 1));
        EXPECT_EQ(wait.msLeft(at(i)), 50) << "byte " << i;
    }
    EXPECT_EQ(wait.msLeft(at(199 + 49)), 1);
    EXPECT_EQ(wait.msLeft(at(199 + 50)), 0);
    // Bytes 49 ms apart: still one key, and a rounded-up wait.
    HeldKeyWait slow;
    for (int i = 0; i < 10; ++i) slow.bytesArrived(at(49 * i), static_cast<std::size_t>(i + 1));
    EXPECT_EQ(slow.msLeft(at(49 * 9)), 50);
    EXPECT_EQ(slow.msLeft(kStart + std::chrono::microseconds(49 * 9 * 1000 + 100)), 50);
}

TEST(HeldKeyWait, AtMostASecondFromTheFirstByte) {
    HeldKeyWait wait;
    for (int i = 0; i <= 980; i += 20) wait.bytesArrived(at(i), 10);
    EXPECT_EQ(wait.msLeft(at(980)), 20);  // the cap comes before the 50 ms
    EXPECT_EQ(wait.msLeft(at(999)), 1);
    EXPECT_EQ(wait.msLeft(at(1000)), 0);
    wait.bytesArrived(at(1010), 11);  // late bytes do not open the wait again
    EXPECT_EQ(wait.msLeft(at(1010)), 0);
}

TEST(HeldKeyWait, AtMostFourKibibytesHeld) {
    HeldKeyWait wait;
    wait.bytesArrived(at(0), HeldKeyWait::kMostHeld - 1);
    EXPECT_FALSE(wait.full());
    EXPECT_EQ(wait.msLeft(at(0)), 50);
    wait.bytesArrived(at(1), HeldKeyWait::kMostHeld);
    EXPECT_TRUE(wait.full());
    EXPECT_EQ(wait.msLeft(at(1)), 0);
}

TEST(HeldKeyWait, AfterAResetTheNextBytesWaitAfresh) {
    HeldKeyWait wait;
    wait.bytesArrived(at(0), HeldKeyWait::kMostHeld);
    wait.reset();
    EXPECT_FALSE(wait.full());
    wait.bytesArrived(at(5000), 1);
    EXPECT_EQ(wait.msLeft(at(5000)), 50);
    wait.bytesArrived(at(5990), 2);
    EXPECT_EQ(wait.msLeft(at(5990)), 10);  // the second counts from 5000
}

}  // namespace
}  // namespace lifeexp
