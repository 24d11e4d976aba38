// copyShort against memcpy: every size across each of its ways of copying
// (one to three bytes, the overlapping pairs of 4, 8 and 16, memcpy beyond),
// at every alignment of both ends, and nothing written outside the copy.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/ShortCopy.h"

namespace lifeexp {
namespace {

TEST(ShortCopy, CopiesExactlyTheBytesAtEverySizeAndAlignment) {
    constexpr std::size_t kLargest = 48;
    constexpr std::size_t kMargin = 16;
    std::array<std::uint8_t, kLargest + 2 * kMargin> source{};
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<std::uint8_t>(i * 7 + 1);
    for (std::size_t size = 0; size <= kLargest; ++size) {
        for (std::size_t from = 0; from < 8; ++from) {
            for (std::size_t to = 0; to < 8; ++to) {
                std::array<std::uint8_t, kLargest + 2 * kMargin> target;
                target.fill(0);
                copyShort(target.data() + kMargin + to, source.data() + from, size);
                for (std::size_t i = 0; i < target.size(); ++i) {
                    const bool copied = i >= kMargin + to && i < kMargin + to + size;
                    const std::uint8_t expected = copied ? source[from + i - kMargin - to] : 0;
                    ASSERT_EQ(target[i], expected)
                        << "size " << size << ", from " << from << ", to " << to << ", byte " << i;
                }
            }
        }
    }
}

}  // namespace
}  // namespace lifeexp
