// Real: the 4-byte floating-point number of every value in the program.
//
// A Real is zero or ±(2^23 + f) × 2^(e − 152) for an exponent byte e of 1 to
// 255 and a 23-bit fraction f: 24 significant bits, magnitudes from 2^−128 up
// to (1 − 2^−24) × 2^127. Every operation returns the exact result rounded once
// to 24 bits, to nearest, ties to even. A rounded magnitude of 2^127 or more is
// an overflow; an exact magnitude below 2^−128 becomes zero.
//
// Every such value is exactly a double, so a Real holds one. Sums of operands
// at most 24 binades apart and all products of two Reals are exact in a double;
// a quotient is rounded to 53 bits first, which never changes its rounding to
// 24 bits because 53 >= 2 × 24 + 2. The one rounding to 24 bits then happens in
// roundToReal, where the range rules are decided once. The common case (a
// result of 2^−126 or more, the normal range of single precision) is inline
// here, so that the arithmetic costs about what hardware float does; the
// 2^−128 to 2^−126 range and the stops are out of line in Real.cpp.
#pragma once

#include <array>
#include <cfloat>
#include <cmath>
#include <compare>
#include <cstdint>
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

// roundToReal outside the normal range of single precision: magnitudes below
// 2^−126, and those that round to 2^127 or more.
RealResult roundOutsideNormal(double exact);

}  // namespace detail

class Real {
public:
    constexpr Real() = default;  // zero

    // The 4-byte model: significand bits 7–0, 15–8, sign and bits 22–16, then
    // the exponent byte. Exponent byte 0 is zero whatever the other bytes hold.
    static Real fromBytes(std::array<std::uint8_t, 4> bytes);
    std::array<std::uint8_t, 4> toBytes() const;

    // n exactly; |n| must be below 2^24.
    static Real fromInteger(std::int32_t n);

    // ±significand × 2^exponent rounded once to a Real. Overflow when the
    // rounded magnitude is 2^127 or more; zero when the exact magnitude is
    // below 2^−128. |exponent| is expected to stay well inside ±10000.
    static RealResult fromScaled(bool negative, std::uint64_t significand, int exponent);

    // The exact value.
    constexpr double value() const { return value_; }

    constexpr bool isZero() const { return value_ == 0.0; }

    // The same magnitude with the sign inverted (exact).
    constexpr Real negated() const { return Real(-value_); }

private:
    explicit constexpr Real(double exact) : value_(exact) {}
    friend RealResult roundToReal(double exact);
    friend RealResult detail::roundOutsideNormal(double exact);
    friend consteval Real real(double exact);

    double value_ = 0.0;
};

struct RealResult {
    Real value;
    RealStatus status = RealStatus::Ok;
};

// Rounds the exact result (or one rounded to 53 bits that rounds to 24 bits as
// the exact one would) once to a Real, with the range rules.
RealResult roundToReal(double exact);

namespace detail {

// ±significand × 2^exponent with the significand in [2^23, 2^24); zero has
// significand 0 (and exponent 0). exponent = exponent byte − 152.
struct RealParts {
    bool negative = false;
    std::uint32_t significand = 0;
    int exponent = 0;
};

// Read straight from the double that holds the value: a non-zero Real is
// always a normal double whose 29 low fraction bits are zero.
inline RealParts unpack(Real value) {
    const auto bits = bitCast<std::uint64_t>(value.value());
    const bool negative = (bits >> 63) != 0;
    if (value.isZero()) return {negative, 0, 0};
    const auto fraction = static_cast<std::uint32_t>((bits >> 29) & 0x7FFFFF);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    return {negative, fraction | 0x800000, biased - 1023 - 23};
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
    const double magnitude = std::fabs(exact);
    // From 2^−126 up to the last magnitude that rounds below 2^127,
    // (1 − 2^−25) × 2^127 excluded (a tie that goes up to the even 2^127):
    // single precision's normal range, where the hardware conversion rounds to
    // nearest even at the 24th bit.
    if (magnitude >= 0x1p-126 && magnitude < 0x1.ffffffp126) [[likely]] {
        return {Real(static_cast<double>(static_cast<float>(exact))), RealStatus::Ok};
    }
    return detail::roundOutsideNormal(exact);
}

// The checked operations: they report a failure instead of stopping the run.
inline RealResult add(Real a, Real b) {
    // The biased exponents of the doubles differ as the exponent bytes do. A
    // zero has exponent 0 here, far below any Real's (at least 1023 − 129), so
    // a zero operand also leaves the other one unchanged, and two zeros give
    // zero below.
    const auto binade = [](Real r) {
        return static_cast<int>((bitCast<std::uint64_t>(r.value()) << 1) >> 53);
    };
    // Operands more than 24 binades apart: the larger one, unrounded.
    const int difference = binade(a) - binade(b);
    if (static_cast<unsigned>(difference + 24) > 48u) [[unlikely]]
        return {difference > 0 ? a : b};
    return roundToReal(a.value() + b.value());  // exact: at most 49 significant bits
}

inline RealResult subtract(Real a, Real b) { return add(a, b.negated()); }

// A zero operand needs no test of its own in either: its product or quotient
// is 0, which roundToReal returns as zero.
inline RealResult multiply(Real a, Real b) {
    return roundToReal(a.value() * b.value());  // exact: at most 48 significant bits
}

inline RealResult divide(Real a, Real b) {
    if (b.isZero()) [[unlikely]]
        return {Real(), RealStatus::DivisionByZero};  // 0 / 0 included
    return roundToReal(a.value() / b.value());        // a 53-bit quotient, see above
}

// The operations of the program's arithmetic: a failure is the run-time stop
// "Overflow" or "Division by zero" (a RunStop).
inline Real operator+(Real a, Real b) { return detail::orStop(add(a, b)); }
inline Real operator-(Real a, Real b) { return detail::orStop(subtract(a, b)); }
inline Real operator*(Real a, Real b) { return detail::orStop(multiply(a, b)); }
inline Real operator/(Real a, Real b) { return detail::orStop(divide(a, b)); }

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
    return Real(exact);
}

}  // namespace lifeexp
