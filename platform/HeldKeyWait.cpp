/*
 * Keeps two times and a byte count, from which the remaining wait is worked out afresh at each
 * call.
 */
#include "platform/HeldKeyWait.h"

#include <algorithm>

namespace lifeexp {

void HeldKeyWait::bytesArrived(Clock::time_point now, std::size_t held) {
    if (!first_) first_ = now;
    last_ = now;
    held_ = held;
}

void HeldKeyWait::reset() {
    first_.reset();
    held_ = 0;
}

int HeldKeyWait::msLeft(Clock::time_point now) const {
    using namespace std::chrono;
    if (!first_ || full()) return 0;
    // With bytes at 0 and 980 ms the end is 1000, not 1030.
    const Clock::time_point end = std::min(last_ + kAfterLastByte, *first_ + kMost);
    const auto left = ceil<milliseconds>(end - now);
    return static_cast<int>(std::max(left, milliseconds(0)).count());
}

}  // namespace lifeexp
