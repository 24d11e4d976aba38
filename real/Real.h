// Real: the 4-byte floating-point number of every value in the program.
//
// A Real is zero or ±(2^23 + f) × 2^(e − 152) for an exponent byte e of 1 to
// 255 and a 23-bit fraction f: 24 significant bits, magnitudes from 2^−128 up
// to (1 − 2^−24) × 2^127. Every operation returns the exact result rounded once
// to 24 bits, to nearest, ties to even. A rounded magnitude of 2^127 or more is
// an overflow; an exact magnitude below 2^−128 becomes zero.
//
// A Real is held as a float: the float whose bits are the Real's own (sign,
// exponent byte e, fraction f), which for e of 1 to 254 is the normal float
// 4 × the Real, and for e = 255 an infinity or a NaN. IEEE single precision
// rounds a sum, product or quotient once to 24 bits, to nearest, ties to even,
// wherever the result stays in its normal range, and a factor of 4 changes no
// rounding; so each operation's inline path is the hardware operation on
// these floats and one test of the result. Strictly between the smallest
// normal float (a Real of 2^−128) and the infinities (2^126), that float is
// the Real. The rest (a zero result, one below or beyond that range, an
// exponent byte of 255 in or out, a division by zero, a sum of operands more
// than 24 binades apart) takes the exact path out of line, in double: every
// Real is exactly a double, sums of operands at most 24 binades apart and all
// products of two Reals are exact there, and a quotient is rounded to 53 bits
// first, which never changes its rounding to 24 bits because 53 >= 2 × 24 + 2.
// The one rounding to 24 bits then happens in roundToReal, where the range
// rules are decided once. An infinity or a NaN gives one again in any
// operation, so the inline paths never need to look for exponent byte 255;
// and the bits of such a Real survive, since a float is only ever copied or
// negated (IEEE 754's copy and negate touch no bit but the sign), never
// converted, outside an operation whose NaN result the inline test rejects.
#pragma once

#include <array>
#include <cfloat>
#include <compare>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "real/BitCast.h"

namespace lifeexp {

// The roundings above are those of the hardware: IEEE single and double
// precision, rounding to nearest, and no excess precision in between (a
// product or a quotient is a double when it is converted to float). Where any
// of that does not hold the arithmetic would go wrong silently, so it does not
// build.
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<float>::digits == 24,
              "float must be IEEE single precision");
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "double must be IEEE double precision");
static_assert(std::numeric_limits<float>::round_style == std::round_to_nearest &&
                  std::numeric_limits<double>::round_style == std::round_to_nearest,
              "floating-point arithmetic must round to nearest");
static_assert(FLT_EVAL_METHOD == 0, "expressions must be evaluated in their own type");

enum class RealStatus { Ok, Overflow, DivisionByZero };

enum class Sign { Negative = -1, Zero = 0, Positive = 1 };

class Real;

struct RealResult;

namespace detail {

// roundToReal outside the inline range: magnitudes below 2^−128, and those
// that round to 2^126 or more.
RealResult roundOutsideInline(double exact);

// ±significand × 2^exponent with the significand in [2^23, 2^24); zero has
// significand 0 (and exponent 0). exponent = exponent byte − 152.
struct RealParts {
    bool negative = false;
    std::uint32_t significand = 0;
    int exponent = 0;
};

RealParts unpack(Real value);

}  // namespace detail

class Real {
public:
    constexpr Real() = default;  // zero

    // The 4-byte model: significand bits 7–0, 15–8, sign and bits 22–16, then
    // the exponent byte. Exponent byte 0 is zero whatever the other bytes hold.
    static constexpr Real fromBytes(std::array<std::uint8_t, 4> bytes) {
        if (bytes[3] == 0) return Real();
        return fromBits((std::uint32_t(bytes[2] & 0x80) << 24) | (std::uint32_t(bytes[3]) << 23) |
                        (std::uint32_t(bytes[2] & 0x7F) << 16) | (std::uint32_t(bytes[1]) << 8) |
                        bytes[0]);
    }
    constexpr std::array<std::uint8_t, 4> toBytes() const {
        const std::uint32_t b = bits();
        const auto signBit = static_cast<std::uint8_t>(b >> 24 & 0x80);
        if (isZero()) return {0, 0, signBit, 0};
        return {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(b >> 8),
                static_cast<std::uint8_t>((b >> 16 & 0x7F) | signBit),
                static_cast<std::uint8_t>(b >> 23)};
    }

    // n exactly; |n| must be below 2^24.
    static constexpr Real fromInteger(std::int32_t n) {
        if (n <= -(1 << 24) || n >= (1 << 24)) std::abort();  // a programming error
        return Real(static_cast<float>(n) * 4);               // exact
    }

    // ±significand × 2^exponent rounded once to a Real. Overflow when the
    // rounded magnitude is 2^127 or more; zero when the exact magnitude is
    // below 2^−128. |exponent| is expected to stay well inside ±10000.
    static RealResult fromScaled(bool negative, std::uint64_t significand, int exponent);

    // The exact value, built from the bits.
    constexpr double value() const {
        const std::uint32_t b = bits();
        const std::uint64_t sign = std::uint64_t(b >> 31) << 63;
        if (isZero()) return bitCast<double>(sign);
        const std::uint64_t exponent = (b >> 23 & 0xFF) - 152 + 23 + 1023;
        return bitCast<double>(sign | exponent << 52 | std::uint64_t(b & 0x7FFFFF) << 29);
    }

    // A float holds no Real in its subnormal range: the exponent field is 0
    // for zero alone.
    constexpr bool isZero() const { return (bits() & 0x7F800000) == 0; }

    // The same magnitude with the sign inverted (exact). Negation changes the
    // sign bit alone, also of an infinity or a NaN.
    constexpr Real negated() const { return Real(-held_); }

private:
    explicit constexpr Real(float held) : held_(held) {}
    static constexpr Real fromBits(std::uint32_t bits) { return Real(bitCast<float>(bits)); }
    constexpr std::uint32_t bits() const { return bitCast<std::uint32_t>(held_); }

    // `exact` must be a Real: its bits come from the double's.
    static constexpr Real fromExact(double exact) {
        const auto b = bitCast<std::uint64_t>(exact);
        const auto sign = static_cast<std::uint32_t>(b >> 63) << 31;
        if (exact == 0) return fromBits(sign);
        const auto exponentByte = static_cast<std::uint32_t>((b >> 52 & 0x7FF) - 1023 - 23 + 152);
        return fromBits(sign | exponentByte << 23 | static_cast<std::uint32_t>(b >> 29 & 0x7FFFFF));
    }

    // The inline paths (see the top of this file): the hardware operation,
    // and whether its result is the Real; when not, the exact path decides.
    static bool sumInline(Real a, Real b, Real& sum);
    static bool productInline(Real a, Real b, Real& product);
    static bool quotientInline(Real a, Real b, Real& quotient);

    friend RealResult roundToReal(double exact);
    friend RealResult detail::roundOutsideInline(double exact);
    friend detail::RealParts detail::unpack(Real value);
    friend consteval Real real(double exact);
    friend RealResult add(Real a, Real b);
    friend RealResult multiply(Real a, Real b);
    friend RealResult divide(Real a, Real b);
    friend Real operator+(Real a, Real b);
    friend Real operator*(Real a, Real b);
    friend Real operator/(Real a, Real b);

    float held_ = 0.0f;  // the float whose bits are the Real's (see the top)
};

struct RealResult {
    Real value;
    RealStatus status = RealStatus::Ok;
};

// Rounds the exact result (or one rounded to 53 bits that rounds to 24 bits as
// the exact one would) once to a Real, with the range rules.
RealResult roundToReal(double exact);

namespace detail {

// Straight from the Real's bits.
inline RealParts unpack(Real value) {
    const std::uint32_t bits = value.bits();
    const bool negative = (bits >> 31) != 0;
    if (value.isZero()) return {negative, 0, 0};
    return {negative, (bits & 0x7FFFFF) | 0x800000, static_cast<int>(bits >> 23 & 0xFF) - 152};
}

// The exact paths of the operations, in double (see the top of this file).
RealResult addExactly(Real a, Real b);
RealResult multiplyExactly(Real a, Real b);
RealResult divideExactly(Real a, Real b);

// The inline path's test of a float result: strictly above the smallest
// normal float and below the infinities, which leaves out zero, the subnormal
// range, infinity and NaN.
inline bool isInlineResult(float result) {
    // The bits shifted left by one: the magnitude's, doubled, without the sign.
    const std::uint32_t twice = bitCast<std::uint32_t>(result) << 1;
    return twice - 2 * 0x00800001u < 2 * (0x7F800000u - 0x00800001u);
}

// A factor's or divisor's float times 1/4 is the Real's value itself,
// exactly, when it lies above the smallest normal float: below it, and at it,
// the quarter may have been rounded (a subnormal quarter can round up to the
// smallest normal). An infinity or a NaN passes, as the operation then gives
// an infinity or a NaN again.
inline bool isExactQuarter(float quarter) {
    return (bitCast<std::uint32_t>(quarter) & 0x7FFFFFFF) > 0x00800000;
}

// The run-time stop for a failed result: throws RunStop.
[[noreturn]] void stopFor(RealStatus status);

// The checked result, or its run-time stop.
inline Real orStop(RealResult r) {
    if (r.status != RealStatus::Ok) [[unlikely]]
        stopFor(r.status);
    return r.value;
}

// Whether `exact` is a Real: zero, or 24 significant bits at a magnitude from
// 2^−128 up to below 2^127.
constexpr bool isReal(double exact) {
    double magnitude = exact < 0 ? -exact : exact;
    if (magnitude == 0) return true;
    if (!(magnitude >= 0x1p-128 && magnitude < 0x1p127)) return false;  // NaN too
    // Into [2^23, 2^24) by powers of two, which is exact; then a whole number.
    while (magnitude < 0x1p23) magnitude *= 2;
    while (magnitude >= 0x1p24) magnitude /= 2;
    return magnitude == static_cast<double>(static_cast<std::uint32_t>(magnitude));
}

// Never defined, and not constexpr: a constant that reaches it does not
// compile.
void constantIsNotExactlyAReal();

}  // namespace detail

inline RealResult roundToReal(double exact) {
    const double magnitude = exact < 0 ? -exact : exact;
    // From 2^−128 up to the last magnitude that rounds below 2^126,
    // (1 − 2^−25) × 2^126 excluded (a tie that goes up to the even 2^126):
    // 4 × the value lies in single precision's normal range, where the
    // hardware conversion rounds to nearest even at the 24th bit.
    if (magnitude >= 0x1p-128 && magnitude < 0x1.ffffffp125) [[likely]] {
        return {Real(static_cast<float>(exact * 4)), RealStatus::Ok};
    }
    return detail::roundOutsideInline(exact);
}

inline bool Real::sumInline(Real a, Real b, Real& sum) {
    // Operands more than 24 binades apart give the larger one, unrounded. The
    // hardware sum is that one too, save when the larger is a power of two
    // and the smaller, of the other sign, is more than half a unit of the
    // binade below it: then the sum is the float just below the power of two,
    // whose fraction bits are all ones. A sum with those bits takes the exact
    // path; so the inline path needs no look at the operands' binades.
    sum = Real(a.held_ + b.held_);
    return ((sum.bits() + 1) & 0x7FFFFF) != 0 && detail::isInlineResult(sum.held_);
}

// The factor divided by 4 first: 4a × b is the product's float. In a chain of
// products that division waits for nothing, so the chain waits for one
// multiplication each. Beyond 4 (a Real beyond 1) the product cannot have
// come from a factor that lost bits (one of at most 2^−126, times less than
// 2^128), so that there one test does.
inline bool Real::productInline(Real a, Real b, Real& product) {
    const float factor = b.held_ * 0.25f;
    product = Real(a.held_ * factor);
    const std::uint32_t twice = product.bits() << 1;  // the magnitude's bits, doubled
    if (twice - 2 * 0x40800001u < 2 * (0x7F800000u - 0x40800001u)) [[likely]]
        return true;
    return detail::isInlineResult(product.held_) && detail::isExactQuarter(factor);
}

// The same with the divisor: 4a / b. A zero divisor gives an infinity or a
// NaN, which takes the exact path.
inline bool Real::quotientInline(Real a, Real b, Real& quotient) {
    const float divisor = b.held_ * 0.25f;
    quotient = Real(a.held_ / divisor);
    return detail::isInlineResult(quotient.held_) && detail::isExactQuarter(divisor);
}

// The checked operations: they report a failure instead of stopping the run.
inline RealResult add(Real a, Real b) {
    Real sum;
    if (Real::sumInline(a, b, sum)) [[likely]]
        return {sum};
    return detail::addExactly(a, b);
}

inline RealResult subtract(Real a, Real b) { return add(a, b.negated()); }

inline RealResult multiply(Real a, Real b) {
    Real product;
    if (Real::productInline(a, b, product)) [[likely]]
        return {product};
    return detail::multiplyExactly(a, b);
}

inline RealResult divide(Real a, Real b) {
    Real quotient;
    if (Real::quotientInline(a, b, quotient)) [[likely]]
        return {quotient};
    return detail::divideExactly(a, b);
}

// The operations of the program's arithmetic: a failure is the run-time stop
// "Overflow" or "Division by zero" (a RunStop). Their inline paths build no
// RealResult, which none of them can fail.
inline Real operator+(Real a, Real b) {
    Real sum;
    if (Real::sumInline(a, b, sum)) [[likely]]
        return sum;
    return detail::orStop(detail::addExactly(a, b));
}

inline Real operator-(Real a, Real b) { return a + b.negated(); }

// Exact: only the sign changes.
inline Real operator-(Real a) { return a.negated(); }

inline Real operator*(Real a, Real b) {
    Real product;
    if (Real::productInline(a, b, product)) [[likely]]
        return product;
    return detail::orStop(detail::multiplyExactly(a, b));
}

inline Real operator/(Real a, Real b) {
    Real quotient;
    if (Real::quotientInline(a, b, quotient)) [[likely]]
        return quotient;
    return detail::orStop(detail::divideExactly(a, b));
}

// Exact comparison; every zero equals every other zero.
inline bool operator==(Real a, Real b) { return a.value() == b.value(); }
inline std::strong_ordering operator<=>(Real a, Real b) {
    if (a.value() < b.value()) return std::strong_ordering::less;
    if (a.value() > b.value()) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

Sign sign(Real a);

// Nearest whole number, halves away from zero; outside −32768 to 32767 it is
// the "Overflow" stop.
std::int16_t toIndex(Real a);

// A constant of the program's rules, such as real(80), real(-4) or real(1.5),
// made when the program is compiled. The value must be a Real exactly (24
// significant bits, in range): real(0.1) or real(1e39) does not compile.
consteval Real real(double exact) {
    if (!detail::isReal(exact)) detail::constantIsNotExactlyAReal();
    return Real::fromExact(exact);
}

}  // namespace lifeexp
