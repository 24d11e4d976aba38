// The big integer of the exact number models (reading and formatting): an
// unsigned integer of up to 512 bits in 32-bit limbs, least significant first.
// A result that does not fit aborts, so a silent wrap cannot pass for a value.
// Defined in the header: the exhaustive check of formatNumber runs it for
// every one of 2^32 patterns.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <cstdlib>

namespace lifeexp::reference {

class BigUnsigned {
public:
    explicit BigUnsigned(std::uint64_t value = 0) {
        limbs_[0] = static_cast<std::uint32_t>(value);
        limbs_[1] = static_cast<std::uint32_t>(value >> 32);
        used_ = limbs_[1] != 0 ? 2 : limbs_[0] != 0 ? 1 : 0;
    }

    static BigUnsigned powerOfTen(int exponent) {
        BigUnsigned power(1);
        for (int i = 0; i < exponent; ++i) power *= 10;
        return power;
    }

    bool isZero() const { return used_ == 0; }

    int bitLength() const {
        if (used_ == 0) return 0;
        return 32 * (used_ - 1) + 32 - __builtin_clz(limbs_[used_ - 1]);
    }

    // The 64 bits from bit `first` up (bit 0 the lowest), for estimates.
    std::uint64_t bitsFrom(int first) const {
        const int limb = first / 32;
        const auto at = [&](int i) -> Wide { return i < used_ ? limbs_[i] : 0; };
        const Wide window = at(limb) | at(limb + 1) << 32 | at(limb + 2) << 64;
        return static_cast<std::uint64_t>(window >> (first % 32));
    }

    BigUnsigned& operator*=(std::uint64_t factor) {
        Wide carry = 0;
        for (int i = 0; i < used_; ++i) {
            carry += Wide(limbs_[i]) * factor;
            limbs_[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        for (; carry != 0; carry >>= 32) append(static_cast<std::uint32_t>(carry));
        trim();
        return *this;
    }

    BigUnsigned& operator<<=(int bits) {
        if (bits < 0 || bitLength() + bits > kBits) std::abort();
        if (used_ == 0 || bits == 0) return *this;
        const int limbShift = bits / 32;
        const int bitShift = bits % 32;
        const int used = (bitLength() + bits + 31) / 32;
        for (int i = used - 1; i >= 0; --i) {
            const int from = i - limbShift;
            std::uint64_t v = from >= 0 ? std::uint64_t(limbs_[from]) << bitShift : 0;
            if (bitShift != 0 && from >= 1) v |= limbs_[from - 1] >> (32 - bitShift);
            limbs_[i] = static_cast<std::uint32_t>(v);
        }
        used_ = used;
        return *this;
    }

    // *this − smaller; aborts if `smaller` is the larger.
    BigUnsigned& operator-=(const BigUnsigned& smaller) {
        if (smaller > *this) std::abort();
        std::int64_t borrow = 0;
        for (int i = 0; i < used_; ++i) {
            std::int64_t v = std::int64_t(limbs_[i]) - std::int64_t(smaller.limbs_[i]) - borrow;
            borrow = v < 0 ? 1 : 0;
            if (v < 0) v += std::int64_t(1) << 32;
            limbs_[i] = static_cast<std::uint32_t>(v);
        }
        trim();
        return *this;
    }

    friend BigUnsigned operator*(BigUnsigned a, std::uint64_t factor) { return a *= factor; }
    friend BigUnsigned operator<<(BigUnsigned a, int bits) { return a <<= bits; }

    friend BigUnsigned operator*(const BigUnsigned& a, const BigUnsigned& b) {
        std::array<std::uint32_t, 2 * kLimbs> product{};
        for (int i = 0; i < a.used_; ++i) {
            std::uint64_t carry = 0;
            for (int j = 0; j < b.used_; ++j) {
                const std::uint64_t v =
                    std::uint64_t(a.limbs_[i]) * b.limbs_[j] + product[i + j] + carry;
                product[i + j] = static_cast<std::uint32_t>(v);
                carry = v >> 32;
            }
            product[i + b.used_] = static_cast<std::uint32_t>(carry);
        }
        BigUnsigned r;
        for (int i = 0; i < 2 * kLimbs; ++i) {
            if (product[i] == 0) continue;
            if (i >= kLimbs) std::abort();
            r.limbs_[i] = product[i];
            r.used_ = i + 1;
        }
        return r;
    }

    friend std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b) {
        if (a.used_ != b.used_) return a.used_ <=> b.used_;
        for (int i = a.used_ - 1; i >= 0; --i) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
        }
        return std::strong_ordering::equal;
    }
    // Limbs from used_ up are zero, so equal values hold equal arrays.
    friend bool operator==(const BigUnsigned&, const BigUnsigned&) = default;

private:
    __extension__ typedef unsigned __int128 Wide;
    static constexpr int kLimbs = 16;
    static constexpr int kBits = 32 * kLimbs;

    void append(std::uint32_t limb) {
        if (used_ == kLimbs) std::abort();
        limbs_[used_++] = limb;
    }
    void trim() {
        while (used_ > 0 && limbs_[used_ - 1] == 0) --used_;
    }

    std::array<std::uint32_t, kLimbs> limbs_{};
    int used_ = 0;  // the limbs up to the highest one that is not zero
};

}  // namespace lifeexp::reference
