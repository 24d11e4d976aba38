#include "real/Real.h"

#include <bit>

#include "real/BitCast.h"
#include "stop/RunStop.h"

namespace lifeexp {

RealResult detail::roundOutsideInline(double exact) {
    const double magnitude = exact < 0 ? -exact : exact;
    // Zero, or below the range: never rounded up into it.
    if (magnitude < 0x1p-128) return {};
    // From (1 − 2^−25) × 2^126 up: the value itself is in single precision's
    // normal range or beyond it, where the conversion rounds to 24 bits (or
    // gives an infinity).
    const float rounded = static_cast<float>(exact);
    if (rounded >= 0x1p127f || rounded <= -0x1p127f) return {Real(), RealStatus::Overflow};
    return {Real::fromExact(rounded), RealStatus::Ok};  // exponent byte 255
}

RealResult detail::addExactly(Real a, Real b) {
    // The biased exponents of the doubles differ as the exponent bytes do. A
    // zero has exponent 0 here, far below any Real's (at least 1023 − 129), so
    // a zero operand also leaves the other one unchanged, and two zeros give
    // zero below.
    const auto binade = [](Real r) {
        return static_cast<int>((bitCast<std::uint64_t>(r.value()) << 1) >> 53);
    };
    // Operands more than 24 binades apart: the larger one, unrounded.
    const int difference = binade(a) - binade(b);
    if (static_cast<unsigned>(difference + 24) > 48u) return {difference > 0 ? a : b};
    return roundToReal(a.value() + b.value());  // exact: at most 49 significant bits
}

// A zero operand needs no test of its own: its product is 0, which
// roundToReal returns as zero.
RealResult detail::multiplyExactly(Real a, Real b) {
    return roundToReal(a.value() * b.value());  // exact: at most 48 significant bits
}

RealResult detail::divideExactly(Real a, Real b) {
    if (b.isZero()) return {Real(), RealStatus::DivisionByZero};  // 0 / 0 included
    return roundToReal(a.value() / b.value());                    // a 53-bit quotient
}

void detail::stopFor(RealStatus status) {
    if (status == RealStatus::DivisionByZero) throw RunStop{StopCode::DivisionByZero};
    throw RunStop{StopCode::Overflow};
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
    const double magnitude = a.value() < 0 ? -a.value() : a.value();
    if (magnitude < 0.5) return 0;
    if (magnitude >= 65536.0) throw RunStop{StopCode::Overflow};
    // Integer part plus one when the bit worth 1/2 is set; m + 0.5 is exact
    // here, and so is its conversion to a whole number, which drops the rest.
    const auto rounded = static_cast<std::int32_t>(magnitude + 0.5);
    const std::int32_t whole = a.value() < 0 ? -rounded : rounded;
    if (whole < -32768 || whole > 32767) throw RunStop{StopCode::Overflow};
    return static_cast<std::int16_t>(whole);
}

}  // namespace lifeexp
