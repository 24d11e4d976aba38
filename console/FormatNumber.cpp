#include "console/FormatNumber.h"

#include <array>
#include <compare>
#include <cstdint>

namespace lifeexp {

namespace {

__extension__ typedef unsigned __int128 uint128;

// The decimal exponent k of a Real runs from −30 (near 2^127) to 46 (at 2^−128).
constexpr int kMaxScale = 46;

// 5^i for i = 0 to 46, generated here by repeated multiplication. 5^46 < 2^107,
// so every entry is exact in 128 bits.
constexpr std::array<uint128, kMaxScale + 1> kPowersOfFive = [] {
    std::array<uint128, kMaxScale + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
    return powers;
}();
static_assert(kPowersOfFive[kMaxScale] < uint128(1) << 107);

// The binades of a Real: a non-zero value lies in [2^m, 2^(m+1)) for m from
// −128 to 126 (m = exponent + 23).
constexpr int kLowestBinade = -128;
constexpr int kHighestBinade = 126;

// The decimal exponent k: the smallest whole number with 2^m × 10^k >= 2^24
// for a value in [2^m, 2^(m+1)). Let j = 24 − m; then k = ceil(j × log10 2),
// and j × log10 2 is irrational for j != 0, so k = floor(j × log10 2) + 1.
// 78913 / 2^18 approximates log10 2 from below closely enough that
// floor(j × 78913 / 2^18) = floor(j × log10 2) for |j| <= 1650; a Real's
// binades keep j within −102 to 152, asserted below, and decimalScaleIsExact below checks
// every one of them against exact powers. The shift of a negative product
// rounds towards minus infinity (C++20), which is the floor wanted.
constexpr int kLog10Of2Bound = 1650;
static_assert(24 - kLowestBinade <= kLog10Of2Bound && 24 - kHighestBinade >= -kLog10Of2Bound);

constexpr int decimalScale(int m) {
    const int j = 24 - m;
    if (j == 0) return 0;
    return ((j * 78913) >> 18) + 1;
}

// Whether 2^twos × 5^fives >= 1, exactly: the negative powers go to the other
// side of the comparison.
constexpr bool atLeastOne(int twos, int fives) {
    uint128 above = 1, below = 1;
    for (int i = 0; i < twos; ++i) above *= 2;
    for (int i = 0; i < -twos; ++i) below *= 2;
    for (int i = 0; i < fives; ++i) above *= 5;
    for (int i = 0; i < -fives; ++i) below *= 5;
    return above >= below;
}

// decimalScale against its definition, 2^m × 10^k >= 2^24 > 2^m × 10^(k−1),
// for every binade of a Real. The powers stay below 2^108 on both sides.
constexpr bool decimalScaleIsExact() {
    for (int m = kLowestBinade; m <= kHighestBinade; ++m) {
        const int k = decimalScale(m);
        if (!atLeastOne(m + k - 24, k) || atLeastOne(m + k - 25, k - 1)) return false;
    }
    return true;
}
static_assert(decimalScaleIsExact());
static_assert(decimalScale(kLowestBinade) == kMaxScale && decimalScale(kHighestBinade) == -30);

// The one rounding decision: `truncated` is the quotient cut off, `restVsHalf`
// how the part cut off compares with one half. Nearest, ties to even. (A tie
// only happens for k >= 1, as half an odd multiple of 5: …2.5 or …7.5, so
// which way it goes never shows in the seven digits; it is decided right
// anyway.)
std::uint32_t roundHalfEven(uint128 truncated, std::strong_ordering restVsHalf) {
    const bool up = restVsHalf == std::strong_ordering::greater ||
                    (restVsHalf == std::strong_ordering::equal && (truncated & 1) != 0);
    return static_cast<std::uint32_t>(truncated + (up ? 1 : 0));
}

// (value + a nonzero amount below it when `sticky`) / 2^shift, rounded.
std::uint32_t roundShiftRight(uint128 value, int shift, bool sticky) {
    if (shift <= 0) return static_cast<std::uint32_t>(value << -shift);  // exact, sticky unset
    const uint128 half = uint128(1) << (shift - 1);
    const uint128 rest = value & ((half << 1) - 1);
    std::strong_ordering order = rest <=> half;
    if (order == std::strong_ordering::equal && sticky) order = std::strong_ordering::greater;
    return roundHalfEven(value >> shift, order);
}

// N = significand × 2^exponent × 10^k rounded to a whole number, for k >= 0:
// significand × 5^k × 2^(exponent + k). The product fits 128 bits up to k = 44
// (2^24 × 5^44 < 2^128); for the two larger k, which only values below 2^−122
// need, the power is split into 5^k = high × 2^32 + low and the low 32 bits of
// low × significand survive only as a sticky bit.
static_assert(kPowersOfFive[44] < uint128(1) << (128 - 24));

std::uint32_t scaleUp(std::uint32_t significand, int exponent, int k) {
    const uint128 power = kPowersOfFive[k];
    const int shift = -(exponent + k);
    if (k <= 44) return roundShiftRight(power * significand, shift, false);
    const uint128 high = (power >> 32) * significand;
    const uint128 low = (power & 0xFFFFFFFFu) * significand;
    return roundShiftRight(high + (low >> 32), shift - 32, (low & 0xFFFFFFFFu) != 0);
}

// The same for k < 0: significand × 2^(exponent + k) / 5^−k, where
// exponent + k > 0 (only values from 2^28 up have k < 0). The numerator is
// below 2^24 × 2^73, 73 being exponent + k at the highest binade, where it is
// largest. 5^−k is odd, so the remainder is never exactly half.
static_assert(kHighestBinade - 23 + decimalScale(kHighestBinade) == 73);

std::uint32_t scaleDown(std::uint32_t significand, int exponent, int k) {
    const uint128 divisor = kPowersOfFive[-k];
    const uint128 dividend = uint128(significand) << (exponent + k);
    return roundHalfEven(dividend / divisor, (dividend % divisor) * 2 <=> divisor);
}

// d1 … dn × 10^exponent with 1 <= n <= 7 and dn != 0.
struct Digits {
    char text[7];
    int count;
    int exponent;
};

// The seven digits kept from N (8 or 9 digits) × 10^q: the eighth digit of N
// alone decides the rounding and the ninth plays no part.
// Then the trailing zeros go.
Digits keepSevenDigits(std::uint32_t n, int q) {
    std::uint32_t kept;
    std::uint32_t eighth;
    if (n >= 100'000'000) {
        kept = n / 100;
        eighth = n / 10 % 10;
        q += 2;
    } else {
        kept = n / 10;
        eighth = n % 10;
        q += 1;
    }
    // 10,000,000 × 10^q becomes 1 × 10^(q + 7): as 1,000,000 × 10^(q + 1) it
    // keeps seven digits, and the zeros go below.
    if (eighth >= 5 && ++kept == 10'000'000) {
        kept = 1'000'000;
        q += 1;
    }
    // N >= 2^24 keeps seven digits: 1,000,000 <= kept < 10,000,000.
    Digits d;
    for (int i = 6; i >= 0; --i) {
        d.text[i] = static_cast<char>('0' + kept % 10);
        kept /= 10;
    }
    d.count = 7;
    while (d.text[d.count - 1] == '0') --d.count;
    d.exponent = q + 7 - d.count;
    return d;
}

char* fill(char* out, char c, int count) {
    for (int i = 0; i < count; ++i) *out++ = c;
    return out;
}

char* copy(char* out, const char* from, int count) {
    for (int i = 0; i < count; ++i) *out++ = from[i];
    return out;
}

// The digits of d as fixed or exponent form, without the sign character.
char* writeForm(const Digits& d, char* out) {
    const char* const digits = d.text;
    const int n = d.count;
    const int q = d.exponent;
    if (q >= -7 && q + n <= 7) {
        if (q >= 0) return fill(copy(out, digits, n), '0', q);
        if (q + n > 0) {
            out = copy(out, digits, q + n);
            *out++ = '.';
            return copy(out, digits + (q + n), -q);  // q is negative: add the sum, not q first
        }
        *out++ = '.';
        return copy(fill(out, '0', -(q + n)), digits, n);
    }
    *out++ = digits[0];
    if (n > 1) {
        *out++ = '.';
        out = copy(out, digits + 1, n - 1);
    }
    const int power = q + n - 1;  // from −39 to 38 for a Real
    const int magnitude = power < 0 ? -power : power;
    *out++ = 'E';
    *out++ = power < 0 ? '-' : '+';
    *out++ = static_cast<char>('0' + magnitude / 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return out;
}

}  // namespace

NumberText formatNumber(Real value) {
    NumberText text;
    char* out = text.text_.data();
    if (value.isZero()) {
        out[0] = ' ';
        out[1] = '0';
        text.length_ = 2;
        return text;
    }
    const detail::RealParts u = detail::unpack(value);
    const int k = decimalScale(u.exponent + 23);
    const std::uint32_t n =
        k >= 0 ? scaleUp(u.significand, u.exponent, k) : scaleDown(u.significand, u.exponent, k);
    *out++ = u.negative ? '-' : ' ';
    out = writeForm(keepSevenDigits(n, -k), out);
    text.length_ = static_cast<std::size_t>(out - text.text_.data());
    return text;
}

NumberText formatDecimal(bool negative, std::uint32_t digits, int exponent) {
    NumberText text;
    char* out = text.text_.data();
    *out++ = negative && digits != 0 ? '-' : ' ';
    if (digits == 0) {
        *out++ = '0';
    } else {
        Digits d{};
        for (; digits % 10 == 0; digits /= 10) ++exponent;
        for (std::uint32_t rest = digits; rest > 0; rest /= 10) ++d.count;
        for (int i = d.count - 1; i >= 0; --i, digits /= 10) {
            d.text[i] = static_cast<char>('0' + digits % 10);
        }
        d.exponent = exponent;
        out = writeForm(d, out);
    }
    text.length_ = static_cast<std::size_t>(out - text.text_.data());
    return text;
}

}  // namespace lifeexp
