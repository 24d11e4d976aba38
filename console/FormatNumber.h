// The one text form of a Real on the screen: a blank or "-", then at most
// seven significant digits in fixed form (no 0 before the point) or in
// exponent form with a two-digit exponent, such as " 72.3", "-.5", " 1E+07".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "real/Real.h"

namespace lifeexp {

// The text of one number, held in place: the longest is 13 characters
// ("-1.234568E+07").
class NumberText {
public:
    static constexpr std::size_t kMaxLength = 13;

    std::string_view view() const { return {text_.data(), length_}; }

private:
    friend NumberText formatNumber(Real value);
    friend NumberText formatDecimal(bool negative, std::uint32_t digits, int exponent);

    std::array<char, kMaxLength> text_;
    // A std::size_t, not a byte: with a byte formatNumber takes about a third
    // longer, beyond its goal beside to_chars (bench/ratios.py).
    std::size_t length_ = 0;
};

NumberText formatNumber(Real value);

// The same form for ±digits × 10^exponent, a number worked out in decimal
// (the difference of two printed numbers): `digits` below 10,000,000, so at
// most seven significant digits; its trailing zeros go. An exponent form's
// exponent takes two digits, so |value| lies below 1E+100.
NumberText formatDecimal(bool negative, std::uint32_t digits, int exponent);

}  // namespace lifeexp
