// Printable ASCII tested a word at a time: the row model finds such texts as
// it copies them to its cells, and the stream display copies them to its
// output as they are.
#pragma once

#include <cstdint>

namespace lifeexp {

// Whether all bytes of `word` (four or eight) are printable ASCII (32 to 126),
// each its own glyph. Lane by lane, from the lowest: a byte of 128 or more has
// its top bit set; 127 gets it by adding 1, a byte below 32 by subtracting 32
// (both without a carry or borrow out of any lane below, which is in range). A
// carry or borrow out of a lane that is out of range may change the lanes
// above, but the word is refused by then.
template <typename Word>
constexpr bool allPrintableAscii(Word word) {
    constexpr Word kLanes1 = static_cast<Word>(0x0101010101010101);
    constexpr Word kTopBits = static_cast<Word>(0x8080808080808080);
    return ((word | (word + kLanes1) | (word - 0x20 * kLanes1)) & kTopBits) == 0;
}

}  // namespace lifeexp
