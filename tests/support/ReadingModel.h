// A slow, exact model of number reading for the tests and the fuzzer: big
// integers, one generic rounding of a ratio, and the reading rules applied to
// the text with its blanks taken out. It shares no code with
// console/ParseNumber.cpp (no power tables, no 64-bit shortcuts).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/BigUnsigned.h"

namespace lifeexp::reference {

// significand × 2^exponent, the significand of exactly `bits` bits.
struct Rounded {
    std::uint64_t significand = 0;
    long exponent = 0;
    long exponentBeforeRounding = 0;  // the binade of the exact value, same scale
};

// numerator / denominator × 2^power (numerator not zero), rounded to `bits`
// significant bits, to nearest, ties to even.
inline Rounded roundRatio(const BigUnsigned& numerator, const BigUnsigned& denominator, long power,
                          int bits) {
    // Find t with 2^(bits−1) ≤ numerator / (denominator × 2^t) < 2^bits.
    long t = numerator.bitLength() - denominator.bitLength() - bits;
    BigUnsigned a, b;
    for (;;) {
        a = t < 0 ? numerator << int(-t) : numerator;
        b = t > 0 ? denominator << int(t) : denominator;
        if (a < (b << (bits - 1))) {
            --t;
        } else if (a >= (b << bits)) {
            ++t;
        } else {
            break;
        }
    }
    std::uint64_t q = 0;
    for (int i = bits - 1; i >= 0; --i) {
        const BigUnsigned step = b << i;
        if (a >= step) {
            a -= step;
            q |= std::uint64_t(1) << i;
        }
    }
    Rounded r{q, t + power, t + power};
    const auto half = (a << 1) <=> b;
    if (half > 0 || (half == 0 && (q & 1))) {
        ++r.significand;
        if (r.significand == std::uint64_t(1) << bits) {
            r.significand >>= 1;
            ++r.exponent;
        }
    }
    return r;
}

// The outcome of reading a number, as the model works it out.
struct Reading {
    bool overflow = false;
    double value = 0;       // exact; a Real
    std::size_t taken = 0;  // non-blank characters that belong to the number
};

// A ratio rounded to a Real: 24 bits; zero when the exact value lies below
// 2^−128; overflow when the rounded one is 2^127 or more.
inline Reading toReal(bool negative, const BigUnsigned& numerator, const BigUnsigned& denominator,
                      long power) {
    Reading r;
    if (numerator.isZero()) return r;
    const Rounded x = roundRatio(numerator, denominator, power, 24);
    // x.significand × 2^e with 24 bits lies in [2^(e + 23), 2^(e + 24)).
    if (x.exponentBeforeRounding + 23 < -128) return r;
    if (x.exponent + 24 > 127) {
        r.overflow = true;
        return r;
    }
    r.value = std::ldexp(static_cast<double>(x.significand), static_cast<int>(x.exponent));
    if (negative) r.value = -r.value;
    return r;
}

// The Real nearest to ±digits × 10^exponent (the plain rounding of the exact
// decimal value, for the cases where reading is known to give it).
inline Reading nearestReal(bool negative, std::uint64_t digits, int exponent) {
    if (exponent >= 0) {
        return toReal(negative, BigUnsigned(digits) * BigUnsigned::powerOfTen(exponent),
                      BigUnsigned(1), 0);
    }
    return toReal(negative, BigUnsigned(digits), BigUnsigned::powerOfTen(-exponent), 0);
}

// The value rules: ±n × 10^e through 24-bit (n < 2^24) or 56-bit roundings.
inline Reading valueOf(bool negative, std::uint64_t n, long e) {
    if (e > 38) return {true, 0, 0};
    if (n == 0 || e < -55) return {};
    const int bits = n < (std::uint64_t(1) << 24) ? 24 : 56;
    if (bits == 24) {
        if (e == 0) return toReal(negative, BigUnsigned(n), BigUnsigned(1), 0);
        const Rounded p =
            roundRatio(BigUnsigned::powerOfTen(int(e > 0 ? e : -e)), BigUnsigned(1), 0, 24);
        if (e > 0)
            return toReal(negative, BigUnsigned(n) * p.significand, BigUnsigned(1), p.exponent);
        return toReal(negative, BigUnsigned(n), BigUnsigned(p.significand), -p.exponent);
    }
    Rounded m = roundRatio(BigUnsigned(n), BigUnsigned(1), 0, 56);
    if (e != 0) {
        const Rounded p =
            roundRatio(BigUnsigned::powerOfTen(int(e > 0 ? e : -e)), BigUnsigned(1), 0, 56);
        if (e > 0) {
            m = roundRatio(BigUnsigned(m.significand) * p.significand, BigUnsigned(1),
                           m.exponent + p.exponent, 56);
        } else {
            m = roundRatio(BigUnsigned(m.significand), BigUnsigned(p.significand),
                           m.exponent - p.exponent, 56);
        }
    }
    return toReal(negative, BigUnsigned(m.significand), BigUnsigned(1), m.exponent);
}

// The reading rules on a text without blanks, letters already capitals, with
// no end mark inside.
inline Reading readCompact(std::string_view s) {
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return k < s.size() ? s[k] : '\0'; };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    bool negative = false;
    std::uint64_t n = 0;
    long e = 0;
    if (at(0) == '&') {
        i = 1;
        int base = 8;
        if (at(i) == 'H') {
            base = 16;
            ++i;
        } else if (at(i) == 'O') {
            ++i;
        }
        long v = 0;
        for (;;) {
            const char c = at(i);
            int d = -1;
            if (isDigit(c)) d = c - '0';
            if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0 || d >= base) break;
            v = v * base + d;
            ++i;
            if (v > 65535) return {true, 0, i};
        }
        negative = v >= 32768;
        n = static_cast<std::uint64_t>(negative ? 65536 - v : v);
    } else {
        if (at(0) == '+' || at(0) == '-') {
            negative = at(0) == '-';
            i = 1;
        }
        bool point = false;
        for (;; ++i) {
            const char c = at(i);
            if (c == '.' && !point) {
                point = true;
            } else if (isDigit(c)) {
                const int d = c - '0';
                if (n >= 0x1999000000000000u) {
                    if (!point) ++e;
                    if (d != 0) n |= 1;
                } else {
                    n = n * 10 + static_cast<std::uint64_t>(d);
                    if (point) --e;
                }
            } else {
                break;
            }
        }
    }
    if (at(i) == '%' || at(i) == '#' || at(i) == '!') {
        ++i;
    } else if (at(i) == 'E' || at(i) == 'D') {
        ++i;
        bool minus = false;
        if (at(i) == '+' || at(i) == '-') minus = at(i++) == '-';
        long x = 0;
        while (isDigit(at(i))) {
            x = x * 10 + (at(i++) - '0');
            if (x > 32767) x = 32767;
        }
        e += minus ? -x : x;
    }
    Reading r = valueOf(negative, n, e);
    r.taken = i;
    return r;
}

// The whole model: blanks out, then the rules. `end` is where the reading
// stops in the original text: just behind the last character taken, or the
// start when nothing was taken.
struct Expected {
    Reading reading;
    std::size_t end = 0;
};

inline Expected read(std::string_view text, std::size_t position) {
    std::string compact;
    std::vector<std::size_t> where;
    for (std::size_t k = position; k < text.size() && text[k] != '\0'; ++k) {
        char c = text[k];
        if (c == ' ' || c == '\t' || c == '\n') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        compact.push_back(c);
        where.push_back(k);
    }
    Expected x;
    x.reading = readCompact(compact);
    x.end = x.reading.taken == 0 ? position : where[x.reading.taken - 1] + 1;
    return x;
}

}  // namespace lifeexp::reference
