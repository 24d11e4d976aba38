#include "real/Real.h"

#include <bit>
#include <cmath>
#include <cstdlib>

#include "real/BitCast.h"
#include "stop/RunStop.h"

namespace lifeexp {

namespace {

constexpr double kSmallest = 0x1p-128;  // smallest positive Real

}  // namespace

RealResult detail::roundOutsideNormal(double exact) {
    const double magnitude = std::fabs(exact);
    if (magnitude >= 0x1p-126) return {Real(), RealStatus::Overflow};
    // Zero, or below the range: never rounded up into it.
    if (magnitude < kSmallest) return {};
    // Would be subnormal in single precision; scaled into its normal range by
    // a power of two, which is exact both ways.
    const float scaled = static_cast<float>(exact * 0x1p64);
    return {Real(static_cast<double>(scaled) * 0x1p-64), RealStatus::Ok};
}

void detail::stopFor(RealStatus status) {
    if (status == RealStatus::DivisionByZero) throw RunStop{StopCode::DivisionByZero};
    throw RunStop{StopCode::Overflow};
}

Real Real::fromBytes(std::array<std::uint8_t, 4> bytes) {
    if (bytes[3] == 0) return Real();
    const std::uint32_t significand = (1u << 23) | (std::uint32_t(bytes[2] & 0x7F) << 16) |
                                      (std::uint32_t(bytes[1]) << 8) | bytes[0];
    const double magnitude = std::ldexp(static_cast<double>(significand), int(bytes[3]) - 152);
    return Real((bytes[2] & 0x80) ? -magnitude : magnitude);
}

std::array<std::uint8_t, 4> Real::toBytes() const {
    const detail::RealParts p = detail::unpack(*this);
    const std::uint8_t signBit = p.negative ? 0x80 : 0x00;
    if (p.significand == 0) return {0, 0, signBit, 0};
    return {static_cast<std::uint8_t>(p.significand & 0xFF),
            static_cast<std::uint8_t>((p.significand >> 8) & 0xFF),
            static_cast<std::uint8_t>(((p.significand >> 16) & 0x7F) | signBit),
            static_cast<std::uint8_t>(p.exponent + 152)};
}

Real Real::fromInteger(std::int32_t n) {
    if (n <= -(1 << 24) || n >= (1 << 24)) std::abort();  // a programming error
    return Real(static_cast<double>(n));
}

RealResult Real::fromScaled(bool negative, std::uint64_t significand, int exponent) {
    if (significand == 0) return {};
    // Cut the significand to 53 bits for the double, folding whatever falls
    // away into the lowest bit (round to odd). A rounding to 24 bits of that
    // value equals the rounding of the exact one, since 53 >= 24 + 2, and the
    // cut never moves it below a power of two, so the range test against
    // 2^-128 sees the exact binade too.
    const int width = std::bit_width(significand);
    if (width > 53) {
        const int shift = width - 53;
        const bool dropped = (significand & ((std::uint64_t(1) << shift) - 1)) != 0;
        significand = (significand >> shift) | std::uint64_t(dropped);
        exponent += shift;
    }
    // Far outside the Real range either way: a significand of at most 53 bits
    // times 2^exponent is at least 2^1024 above, below 2^-969 beneath.
    if (exponent > 1023) return {Real(), RealStatus::Overflow};
    if (exponent < -1022) return {};
    // Exact: the power of two is built from its bits, and the product of at
    // most 53 significant bits stays a double (or lands far below 2^-128).
    const double power = bitCast<double>(std::uint64_t(exponent + 1023) << 52);
    const double magnitude = static_cast<double>(significand) * power;
    return roundToReal(negative ? -magnitude : magnitude);
}

Sign sign(Real a) {
    if (a.isZero()) return Sign::Zero;
    return a.value() < 0 ? Sign::Negative : Sign::Positive;
}

std::int16_t toIndex(Real a) {
    const double magnitude = std::fabs(a.value());
    if (magnitude < 0.5) return 0;
    if (magnitude >= 65536.0) throw RunStop{StopCode::Overflow};
    // Integer part plus one when the bit worth 1/2 is set; m + 0.5 is exact here.
    const double rounded = std::floor(magnitude + 0.5);
    const double whole = a.value() < 0 ? -rounded : rounded;
    if (whole < -32768.0 || whole > 32767.0) throw RunStop{StopCode::Overflow};
    return static_cast<std::int16_t>(whole);
}

}  // namespace lifeexp
