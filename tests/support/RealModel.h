// An independent model of the 4-byte Real for the differential tests: plain
// integer arithmetic on the significand, the exponent byte and the sign, with
// one rounding routine of its own. It shares nothing with real/Real.cpp, which
// computes in doubles.
#pragma once

#include <array>
#include <cstdint>

namespace lifeexp::model {

using Bytes = std::array<std::uint8_t, 4>;

enum class Outcome { Ok, Overflow, DivisionByZero };

struct Result {
    Outcome outcome = Outcome::Ok;
    Bytes bytes{};  // meaningful when outcome is Ok
};

// ±significand × 2^(exponentByte − 152), significand in [2^23, 2^24); an
// exponent byte of 0 is zero whatever the rest holds.
struct Unpacked {
    bool negative = false;
    std::int64_t significand = 0;
    int exponentByte = 0;

    bool zero() const { return exponentByte == 0; }
};

inline Unpacked unpack(Bytes b) {
    Unpacked u;
    u.negative = (b[2] & 0x80) != 0;
    u.exponentByte = b[3];
    u.significand = (std::int64_t{1} << 23) | (std::int64_t{b[2] & 0x7F} << 16) |
                    (std::int64_t{b[1]} << 8) | b[0];
    return u;
}

inline Bytes pack(bool negative, std::int64_t significand, int exponentByte) {
    const auto fraction = static_cast<std::uint32_t>(significand - (std::int64_t{1} << 23));
    return {static_cast<std::uint8_t>(fraction & 0xFF),
            static_cast<std::uint8_t>((fraction >> 8) & 0xFF),
            static_cast<std::uint8_t>(((fraction >> 16) & 0x7F) | (negative ? 0x80 : 0)),
            static_cast<std::uint8_t>(exponentByte)};
}

inline Result zero() { return {}; }

inline int bitWidth(std::uint64_t v) {
    int w = 0;
    while (v != 0) {
        ++w;
        v >>= 1;
    }
    return w;
}

// ±(magnitude + δ) × 2^power with 0 ≤ δ < 1, where δ > 0 exactly when `inexact`
// is set, rounded to 24 bits: nearest, ties to even; a value below 2^−128
// before rounding is zero; a rounded value of 2^127 or more overflows.
// `inexact` needs a magnitude of more than 24 bits, so that δ lies below the
// bits that are dropped and only breaks a tie.
inline Result round(bool negative, std::uint64_t magnitude, int power, bool inexact = false) {
    if (magnitude == 0) return zero();
    const int width = bitWidth(magnitude);
    // magnitude × 2^power lies in [2^(power + width − 1), 2^(power + width)),
    // which is the fraction 0.1… times 2^(power + width).
    int exponentByte = power + width + 128;
    if (exponentByte < 1) return zero();
    std::uint64_t kept = magnitude;
    if (width > 24) {
        const int drop = width - 24;
        kept = magnitude >> drop;
        const std::uint64_t rest = magnitude - (kept << drop);
        const std::uint64_t half = std::uint64_t{1} << (drop - 1);
        const bool up = rest > half || (rest == half && (inexact || (kept & 1) != 0));
        if (up) ++kept;
        if (kept == (std::uint64_t{1} << 24)) {
            kept >>= 1;
            ++exponentByte;
        }
    } else {
        kept <<= 24 - width;
    }
    if (exponentByte > 255) return {Outcome::Overflow, {}};
    return {Outcome::Ok, pack(negative, static_cast<std::int64_t>(kept), exponentByte)};
}

inline Result add(Bytes aBytes, Bytes bBytes) {
    const Unpacked a = unpack(aBytes);
    const Unpacked b = unpack(bBytes);
    if (b.zero()) return {Outcome::Ok, aBytes};
    if (a.zero()) return {Outcome::Ok, bBytes};
    const Unpacked& big = a.exponentByte >= b.exponentByte ? a : b;
    const Unpacked& small = a.exponentByte >= b.exponentByte ? b : a;
    const Bytes bigBytes = a.exponentByte >= b.exponentByte ? aBytes : bBytes;
    const int d = big.exponentByte - small.exponentByte;
    if (d > 24) return {Outcome::Ok, bigBytes};
    // Exact: at most 24 + 24 + 1 bits.
    const std::int64_t sum = (big.negative ? -1 : 1) * (big.significand << d) +
                             (small.negative ? -1 : 1) * small.significand;
    if (sum == 0) return zero();
    const bool negative = sum < 0;
    return round(negative, static_cast<std::uint64_t>(negative ? -sum : sum),
                 small.exponentByte - 152);
}

inline Result subtract(Bytes a, Bytes b) {
    b[2] ^= 0x80;
    return add(a, b);
}

inline Result multiply(Bytes aBytes, Bytes bBytes) {
    const Unpacked a = unpack(aBytes);
    const Unpacked b = unpack(bBytes);
    if (a.zero() || b.zero()) return zero();
    const auto product = static_cast<std::uint64_t>(a.significand * b.significand);
    return round(a.negative != b.negative, product, a.exponentByte + b.exponentByte - 304);
}

inline Result divide(Bytes aBytes, Bytes bBytes) {
    const Unpacked a = unpack(aBytes);
    const Unpacked b = unpack(bBytes);
    if (b.zero()) return {Outcome::DivisionByZero, {}};
    if (a.zero()) return zero();
    // 40 or 41 quotient bits; the remainder only tells whether more follow.
    const auto numerator = static_cast<std::uint64_t>(a.significand) << 40;
    const auto divisor = static_cast<std::uint64_t>(b.significand);
    return round(a.negative != b.negative, numerator / divisor,
                 a.exponentByte - b.exponentByte - 40, numerator % divisor != 0);
}

}  // namespace lifeexp::model
