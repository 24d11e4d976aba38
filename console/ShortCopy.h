// The copies of the print path are short: a prompt, a typed word, a row at
// most. copyShort does what memcpy does, inline for up to 32 bytes (the
// call and its set-up cost more than such a copy), by memcpy beyond.
#pragma once

#include <cstddef>
#include <cstring>

namespace lifeexp {

namespace detail {

// The first and the last N bytes of `size` (N to 2N), which overlap in the
// middle, both read before either is written.
template <std::size_t N>
void copyEnds(unsigned char* out, const unsigned char* in, std::size_t size) {
    unsigned char head[N];
    unsigned char tail[N];
    std::memcpy(head, in, N);
    std::memcpy(tail, in + size - N, N);
    std::memcpy(out, head, N);
    std::memcpy(out + size - N, tail, N);
}

}  // namespace detail

// The longest copy done inline.
inline constexpr std::size_t kShortCopyMax = 32;

inline void copyShort(void* to, const void* from, std::size_t size) {
    auto* const out = static_cast<unsigned char*>(to);
    const auto* const in = static_cast<const unsigned char*>(from);
    if (size >= 16) {
        if (size <= kShortCopyMax) {
            detail::copyEnds<16>(out, in, size);
        } else {
            std::memcpy(out, in, size);
        }
    } else if (size >= 8) {
        detail::copyEnds<8>(out, in, size);
    } else if (size >= 4) {
        detail::copyEnds<4>(out, in, size);
    } else if (size > 0) {
        // One to three bytes: the first, the middle and the last cover them.
        out[0] = in[0];
        out[size / 2] = in[size / 2];
        out[size - 1] = in[size - 1];
    }
}

}  // namespace lifeexp
