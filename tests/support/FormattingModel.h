// A slow, exact model of formatNumber for the tests, written from the rules
// and sharing no code with console/FormatNumber.cpp. It works on the 4-byte
// model directly, scales with whole powers of ten in big integers (the
// implementation splits 10^k into 5^k and a shift), finds the rounded
// quotient by trial multiplication, and does the seven-digit rounding and the
// layout on decimal strings.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/BigUnsigned.h"

namespace lifeexp::reference {

// p / q rounded to nearest, ties to even, for a quotient below 2^62. `guess`
// only saves time: it is corrected until n × q <= p < (n + 1) × q.
inline std::uint64_t roundedQuotient(const BigUnsigned& p, const BigUnsigned& q,
                                     std::uint64_t guess) {
    std::uint64_t n = guess;
    while (n > 0 && q * n > p) --n;
    while (q * (n + 1) <= p) ++n;
    // p / q − n against 1/2, as 2p against (2n + 1) q.
    const auto order = (p << 1) <=> q * (2 * n + 1);
    if (order > 0 || (order == 0 && n % 2 == 1)) ++n;
    return n;
}

// An estimate of p / q from their top bits, within a few units of it.
inline std::uint64_t estimateQuotient(const BigUnsigned& p, const BigUnsigned& q) {
    const int pFrom = p.bitLength() > 64 ? p.bitLength() - 64 : 0;
    const int qFrom = q.bitLength() > 64 ? q.bitLength() - 64 : 0;
    const long double ratio =
        static_cast<long double>(p.bitsFrom(pFrom)) / static_cast<long double>(q.bitsFrom(qFrom));
    return static_cast<std::uint64_t>(std::ldexp(ratio, pFrom - qFrom));
}

// A Real in the 4-byte model: ±significand × 2^exponent, or zero.
struct Unpacked {
    bool zero;
    bool negative;
    std::uint32_t significand;  // 2^23 to 2^24 − 1
    int exponent;               // exponent byte − 152
};

inline Unpacked unpack(std::array<std::uint8_t, 4> b) {
    if (b[3] == 0) return {true, false, 0, 0};
    const std::uint32_t significand =
        0x800000u | (std::uint32_t(b[2] & 0x7F) << 16) | (std::uint32_t(b[1]) << 8) | b[0];
    return {false, (b[2] & 0x80) != 0, significand, int(b[3]) - 152};
}

// The tables the model needs, built once from their definitions.
struct Tables {
    // Every Real has k from −30 (near 2^127) to 46 (at 2^−128).
    static constexpr int kLowScale = -31;
    static constexpr int kHighScale = 47;

    std::array<BigUnsigned, kHighScale + 1> tens;  // 10^i
    // k for m = −128 to 126: the smallest k with 2^m × 10^k >= 2^24.
    std::array<int, 255> scaleOfBinade;
    // 10^k rounded to 32 significant bits, nearest, ties to even:
    // powerMantissa[k] × 2^powerExponent[k] with the mantissa in [2^31, 2^32).
    std::array<std::uint64_t, kHighScale - kLowScale + 1> powerMantissa;
    std::array<int, kHighScale - kLowScale + 1> powerExponent;

    Tables() {
        tens[0] = BigUnsigned(1);
        for (int i = 1; i <= kHighScale; ++i) tens[i] = tens[i - 1] * 10;
        for (int m = -128; m <= 126; ++m) scaleOfBinade[m + 128] = smallestScale(m);
        for (int k = kLowScale; k <= kHighScale; ++k) roundPowerTo32Bits(k);
    }

    // 2^m × 10^k >= 2^24, both sides multiplied by 2^max(−m, 0) × 10^max(−k, 0).
    bool reaches(int m, int k) const {
        const BigUnsigned left = (k >= 0 ? tens[k] : BigUnsigned(1)) << (m > 0 ? m : 0);
        const BigUnsigned right = (k < 0 ? tens[-k] : BigUnsigned(1)) << (24 + (m < 0 ? -m : 0));
        return left >= right;
    }

    int smallestScale(int m) const {
        int k = kLowScale;
        if (reaches(m, k)) std::abort();  // the search must start below the answer
        while (k <= kHighScale && !reaches(m, k)) ++k;
        if (k > kHighScale) std::abort();
        return k;
    }

    // 10^k = p / q. s is the one shift with 2^31 <= 10^k × 2^s < 2^32, found by
    // exact comparison; the mantissa is round(10^k × 2^s), and a mantissa that
    // rounds up to 2^32 becomes 2^31 with the exponent one up.
    void roundPowerTo32Bits(int k) {
        const BigUnsigned p = k >= 0 ? tens[k] : BigUnsigned(1);
        const BigUnsigned q = k < 0 ? tens[-k] : BigUnsigned(1);
        auto numerator = [&](int s) { return p << (s > 0 ? s : 0); };
        auto denominator = [&](int s) { return q << (s < 0 ? -s : 0); };
        auto atLeast = [&](int s, int bit) { return numerator(s) >= denominator(s) << bit; };
        int s = 31 - (p.bitLength() - q.bitLength());
        while (!atLeast(s, 31)) ++s;
        while (atLeast(s, 32)) --s;
        const BigUnsigned num = numerator(s);
        const BigUnsigned den = denominator(s);
        std::uint64_t mantissa = roundedQuotient(num, den, estimateQuotient(num, den));
        if (mantissa == (std::uint64_t(1) << 32)) {
            mantissa >>= 1;
            --s;
        }
        powerMantissa[k - kLowScale] = mantissa;
        powerExponent[k - kLowScale] = -s;
    }
};

inline const Tables& tables() {
    static const Tables t;
    return t;
}

// p / q times 2^power, kept as a ratio of whole numbers.
inline void scaleByPowerOfTwo(BigUnsigned& p, BigUnsigned& q, int power) {
    if (power > 0) p <<= power;
    if (power < 0) q <<= -power;
}

// k of step 3 for a non-zero value.
inline int scaleOf(const Unpacked& u) { return tables().scaleOfBinade[u.exponent + 23 + 128]; }

// N = |v| × 10^k exactly, rounded to nearest, ties to even.
inline std::uint32_t exactScaled(const Unpacked& u) {
    const Tables& t = tables();
    const int k = scaleOf(u);
    BigUnsigned p = (k >= 0 ? t.tens[k] : BigUnsigned(1)) * u.significand;
    BigUnsigned q = k < 0 ? t.tens[-k] : BigUnsigned(1);
    scaleByPowerOfTwo(p, q, u.exponent);
    return static_cast<std::uint32_t>(roundedQuotient(p, q, estimateQuotient(p, q)));
}

// The other result accepted outside 2^−9 to 2^28: 10^k is first rounded to 32
// significant bits, nearest, ties to even (T = M × 2^t, 2^31 <= M < 2^32), and
// N is the exact product |v| × T = significand × M × 2^(exponent + t) rounded to
// nearest, ties to even.
inline std::uint32_t power32Scaled(const Unpacked& u) {
    const Tables& t = tables();
    const int index = scaleOf(u) - Tables::kLowScale;
    const int binary = u.exponent + t.powerExponent[index];
    BigUnsigned p = BigUnsigned(u.significand) * t.powerMantissa[index];
    BigUnsigned q(1);
    scaleByPowerOfTwo(p, q, binary);
    return static_cast<std::uint32_t>(roundedQuotient(p, q, estimateQuotient(p, q)));
}

// Steps 4 to 8 on decimal strings: N × 10^q, N of 8 or 9 digits.
inline std::string layout(bool negative, std::uint32_t n, int q) {
    std::string digits = std::to_string(n);
    if (digits.size() != 8 && digits.size() != 9) std::abort();
    const char eighth = digits[7];
    q += static_cast<int>(digits.size()) - 7;
    digits.resize(7);
    if (eighth >= '5') {
        int i = 6;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {  // 9999999 + 1
            digits.assign(1, '1');
            q += 7;
        }
    }
    while (digits.back() == '0') {
        digits.pop_back();
        ++q;
    }
    const int count = static_cast<int>(digits.size());
    std::string text(1, negative ? '-' : ' ');
    if (q >= -7 && q + count <= 7) {
        if (q >= 0) {
            text.append(digits).append(q, '0');
        } else if (q + count > 0) {
            text.append(digits, 0, q + count).append(1, '.').append(digits, q + count);
        } else {
            text.append(1, '.').append(-(q + count), '0').append(digits);
        }
        return text;
    }
    const int power = q + count - 1;
    const std::string magnitude = std::to_string(power < 0 ? -power : power);
    text.append(digits, 0, 1);
    if (count > 1) text.append(1, '.').append(digits, 1);
    text.append(power < 0 ? "E-" : "E+");
    if (magnitude.size() == 1) text.append(1, '0');
    return text.append(magnitude);
}

enum class Scaling { Exact, Power32 };

inline std::string format(std::array<std::uint8_t, 4> bytes, Scaling scaling = Scaling::Exact) {
    const Unpacked u = unpack(bytes);
    if (u.zero) return " 0";
    const std::uint32_t n = scaling == Scaling::Exact ? exactScaled(u) : power32Scaled(u);
    return layout(u.negative, n, -scaleOf(u));
}

// Magnitudes from 2^−9 up to below 2^28, where 10^k is exact in 32 bits and
// only the exact result is accepted: exponent bytes 120 to 156.
inline bool inExactRange(std::array<std::uint8_t, 4> bytes) {
    return bytes[3] >= 120 && bytes[3] <= 156;
}

}  // namespace lifeexp::reference
