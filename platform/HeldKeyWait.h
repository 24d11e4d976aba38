// How long the bytes of an unfinished key (a lone ESC, an escape sequence or
// control string under way, half a UTF-8 character) may wait for the rest
// before they stand as they are: 50 ms from the last byte received, so that
// a sequence that comes slowly (a slow serial line or ssh session, a large
// paste) is still one key however long it is, while a lone Esc never waits
// for the next key; but never more than a second from the first byte or
// 4 KiB held, so that a string that never ends is one refused key of what
// came meanwhile. Pure arithmetic on the times it is given, so that a test
// can give its own.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

namespace lifeexp {

class HeldKeyWait {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds kAfterLastByte{50};
    static constexpr std::chrono::milliseconds kMost{1000};
    static constexpr std::size_t kMostHeld = 4096;

    // Bytes came at `now`, and `held` bytes of an unfinished key are held.
    void bytesArrived(Clock::time_point now, std::size_t held);
    // Nothing is held any more: the next bytes begin a wait afresh.
    void reset();
    // How many milliseconds (rounded up) the held bytes may still wait at
    // `now`; 0 when they are to stand as they are.
    int msLeft(Clock::time_point now) const;
    // Whether as many bytes are held as may be: they stand as they are now.
    bool full() const { return held_ >= kMostHeld; }

private:
    std::optional<Clock::time_point> first_;  // the first held byte came
    Clock::time_point last_{};                // the last byte came
    std::size_t held_ = 0;
};

}  // namespace lifeexp
