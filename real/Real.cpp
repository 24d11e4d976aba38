#include "real/Real.h"

#include <bit>
#include <cmath>
#include <cstdlib>

#include "frame/RunStop.h"

namespace lifeexp {

namespace {

constexpr double kSmallest = 0x1p-128;  // smallest positive Real
constexpr double kLimit = 0x1p127;      // first magnitude past the largest Real

// The biased binary exponent of a double; for a non-zero Real this differs
// from its exponent byte by a constant, so differences agree.
int binade(double v) { return static_cast<int>((std::bit_cast<std::uint64_t>(v) >> 52) & 0x7FF); }

Real orStop(RealResult r) {
    switch (r.status) {
        case RealStatus::Ok:
            return r.value;
        case RealStatus::Overflow:
            throw RunStop{StopCode::Overflow};
        case RealStatus::DivisionByZero:
            throw RunStop{StopCode::DivisionByZero};
    }
    std::abort();
}

}  // namespace

// The one rounding to 24 bits. `exact` is the exact result, or one rounded to
// 53 bits that rounds to 24 bits as the exact one would.
RealResult roundToReal(double exact) {
    const double magnitude = std::fabs(exact);
    if (magnitude < kSmallest) return {};  // zero, or below the range: never rounded up into it
    double rounded;
    if (magnitude >= 0x1p-126) {
        // Normal in single precision: the hardware conversion rounds to
        // nearest even at the 24th bit (and gives infinity far above the range).
        rounded = static_cast<double>(static_cast<float>(exact));
    } else {
        // 2^−128 to 2^−126 would be subnormal in single precision; scale into
        // its normal range by a power of two, which is exact both ways.
        rounded = static_cast<double>(static_cast<float>(exact * 0x1p64)) * 0x1p-64;
    }
    if (std::fabs(rounded) >= kLimit) return {Real(), RealStatus::Overflow};
    return {Real(rounded), RealStatus::Ok};
}

Real Real::fromBytes(std::array<std::uint8_t, 4> bytes) {
    if (bytes[3] == 0) return Real();
    const std::uint32_t significand = (1u << 23) | (std::uint32_t(bytes[2] & 0x7F) << 16) |
                                      (std::uint32_t(bytes[1]) << 8) | bytes[0];
    const double magnitude = std::ldexp(static_cast<double>(significand), int(bytes[3]) - 152);
    return Real((bytes[2] & 0x80) ? -magnitude : magnitude);
}

RealParts Real::parts() const {
    RealParts p;
    p.negative = std::signbit(value_);
    if (value_ == 0.0) return p;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value_), &exponent);  // [0.5, 1)
    p.significand = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
    p.exponent = exponent - 24;
    return p;
}

std::array<std::uint8_t, 4> Real::toBytes() const {
    const RealParts p = parts();
    const std::uint8_t signBit = p.negative ? 0x80 : 0x00;
    if (p.significand == 0) return {0, 0, signBit, 0};
    return {static_cast<std::uint8_t>(p.significand & 0xFF),
            static_cast<std::uint8_t>((p.significand >> 8) & 0xFF),
            static_cast<std::uint8_t>(((p.significand >> 16) & 0x7F) | signBit),
            static_cast<std::uint8_t>(p.exponent + 152)};
}

Real Real::fromInteger(std::int32_t n) { return real(static_cast<double>(n)); }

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
    // Exact, or far outside the double range, where it becomes infinity or a
    // value below 2^-128: the overflow and the zero that roundToReal reports.
    const double magnitude = std::ldexp(static_cast<double>(significand), exponent);
    return roundToReal(negative ? -magnitude : magnitude);
}

RealResult add(Real a, Real b) {
    if (b.isZero()) return {a};
    if (a.isZero()) return {b};
    // Operands more than 24 binades apart: the larger one, unrounded.
    const int difference = binade(a.value_) - binade(b.value_);
    if (difference > 24) return {a};
    if (difference < -24) return {b};
    return roundToReal(a.value_ + b.value_);  // exact: at most 49 significant bits
}

RealResult subtract(Real a, Real b) { return add(a, b.negated()); }

RealResult multiply(Real a, Real b) {
    if (a.isZero() || b.isZero()) return {};
    return roundToReal(a.value() * b.value());  // exact: at most 48 significant bits
}

RealResult divide(Real a, Real b) {
    if (b.isZero()) return {Real(), RealStatus::DivisionByZero};  // 0 / 0 included
    if (a.isZero()) return {};
    return roundToReal(a.value() / b.value());  // 53-bit quotient, see Real.h
}

Real operator+(Real a, Real b) { return orStop(add(a, b)); }
Real operator-(Real a, Real b) { return orStop(subtract(a, b)); }
Real operator*(Real a, Real b) { return orStop(multiply(a, b)); }
Real operator/(Real a, Real b) { return orStop(divide(a, b)); }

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

Real real(double exact) {
    const RealResult r = roundToReal(exact);
    if (r.status != RealStatus::Ok || r.value.value() != exact) std::abort();
    return r.value;
}

}  // namespace lifeexp
