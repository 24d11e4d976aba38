// The output buffer: bytes written in place keep their order across growth,
// and emptying it keeps its room.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/ByteSink.h"

namespace lifeexp {
namespace {

void append(OutputBuffer& buffer, std::string_view bytes) {
    char* const at = buffer.room(bytes.size());
    std::memcpy(at, bytes.data(), bytes.size());
    buffer.extend(at + bytes.size());
}

TEST(OutputBuffer, GrowsWhenAskedForMoreRoomAndKeepsWhatItHeld) {
    OutputBuffer buffer(4);
    EXPECT_TRUE(buffer.empty());
    std::string expected;
    // Asked for more than is left, for more than twice the capacity, for
    // room that goes partly unused.
    for (const std::string_view piece : {"abc", "defghijklmnop", "q", "", "rstuvwxyz0123456789"}) {
        append(buffer, piece);
        buffer.push('|');
        expected.append(piece).push_back('|');
        ASSERT_EQ(buffer.view(), expected);
    }
    char* const at = buffer.room(100);
    *at = '!';
    buffer.extend(at + 1);  // only one of the hundred kept
    EXPECT_EQ(buffer.view(), expected + "!");
    EXPECT_EQ(buffer.size(), expected.size() + 1);

    buffer.clear();
    EXPECT_TRUE(buffer.empty());
    const char* const start = buffer.room(1);
    append(buffer, "again");
    EXPECT_EQ(buffer.view(), "again");
    EXPECT_EQ(buffer.view().data(), start);  // the room kept
}

}  // namespace
}  // namespace lifeexp
