#include "cli/PrintedNumber.h"

#include <cctype>

#include "console/FormatNumber.h"

namespace lifeexp {

namespace {

// ±coefficient × 10^exponent.
__extension__ typedef __int128 int128;

struct Decimal {
    int128 coefficient = 0;  // signed
    int exponent = 0;
};

// The program's number form: a sign character, digits with at most one
// point, then "E", a sign and two digits for the exponent form.
std::optional<Decimal> decimalOf(std::string_view text) {
    if (text.empty() || (text[0] != ' ' && text[0] != '-')) return std::nullopt;
    const bool negative = text[0] == '-';
    Decimal d;
    bool point = false;
    bool digits = false;
    std::size_t i = 1;
    for (; i < text.size() && text[i] != 'E'; ++i) {
        if (text[i] == '.' && !point) {
            point = true;
        } else if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            // At most seven digits and the zeros of the fixed form: the
            // coefficient stays far inside 128 bits.
            if (d.coefficient > 1'000'000'000'000'000) return std::nullopt;
            d.coefficient = d.coefficient * 10 + (text[i] - '0');
            if (point) --d.exponent;
            digits = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    if (i < text.size()) {
        const std::string_view power = text.substr(i + 1);
        if (power.size() != 3 || (power[0] != '+' && power[0] != '-') ||
            !std::isdigit(static_cast<unsigned char>(power[1])) ||
            !std::isdigit(static_cast<unsigned char>(power[2]))) {
            return std::nullopt;
        }
        const int magnitude = (power[1] - '0') * 10 + (power[2] - '0');
        d.exponent += power[0] == '-' ? -magnitude : magnitude;
    }
    if (negative) d.coefficient = -d.coefficient;
    return d;
}

int128 powerOfTen(int n) {
    int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

int128 magnitude(int128 v) { return v < 0 ? -v : v; }

int digitCount(int128 v) {
    int count = 1;
    for (v = magnitude(v); v >= 10; v /= 10) ++count;
    return count;
}

// Exactly a − b when their exponents lie within kWidestGap of each other;
// beyond that the smaller is too small to change the seven digits of the
// larger, which is then the result.
Decimal subtract(Decimal a, Decimal b) {
    constexpr int kWidestGap = 30;  // 10^7 × 10^30 < 2^127
    const auto size = [](const Decimal& d) { return digitCount(d.coefficient) + d.exponent; };
    if (a.coefficient == 0 || b.coefficient == 0 || size(a) - size(b) > kWidestGap ||
        size(b) - size(a) > kWidestGap) {
        if (b.coefficient == 0 || (a.coefficient != 0 && size(a) > size(b))) return a;
        return {-b.coefficient, b.exponent};
    }
    if (a.exponent > b.exponent) {
        a.coefficient *= powerOfTen(a.exponent - b.exponent);
        a.exponent = b.exponent;
    } else {
        b.coefficient *= powerOfTen(b.exponent - a.exponent);
        b.exponent = a.exponent;
    }
    return {a.coefficient - b.coefficient, a.exponent};
}

// Seven significant digits at most, halves away from zero.
Decimal roundToSevenDigits(Decimal d) {
    const int extra = digitCount(d.coefficient) - 7;
    if (extra <= 0) return d;
    const int128 divisor = powerOfTen(extra);
    const int128 kept = magnitude(d.coefficient) / divisor;
    const int128 rest = magnitude(d.coefficient) % divisor;
    const int128 rounded = kept + (rest * 2 >= divisor ? 1 : 0);
    return {d.coefficient < 0 ? -rounded : rounded, d.exponent + extra};
}

}  // namespace

std::string printedNumber(Real value) {
    const NumberText number = formatNumber(value);
    std::string_view text = number.view();
    if (text.front() == ' ') text.remove_prefix(1);
    return std::string(text);
}

std::string signedNumber(Real change) {
    if (change == real(0)) return "0";
    const std::string number = printedNumber(change);
    return number.front() == '-' ? number : "+" + number;
}

std::optional<std::string> printedDifference(std::string_view after, std::string_view before) {
    const std::optional<Decimal> a = decimalOf(after);
    const std::optional<Decimal> b = decimalOf(before);
    if (!a || !b) return std::nullopt;
    const Decimal d = roundToSevenDigits(subtract(*a, *b));
    // Seven digits may round up to an eighth: 9999999.5 is 10000000.
    int128 digits = magnitude(d.coefficient);
    int exponent = d.exponent;
    if (digits == 10'000'000) {
        digits /= 10;
        ++exponent;
    }
    const NumberText text =
        formatDecimal(d.coefficient < 0, static_cast<std::uint32_t>(digits), exponent);
    std::string_view printed = text.view();
    if (printed.front() == ' ') printed.remove_prefix(1);
    return std::string(printed);
}

}  // namespace lifeexp
