#include "console/ParseNumber.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "console/Blanks.h"
#include "real/BitCast.h"

namespace lifeexp {

namespace {

__extension__ typedef unsigned __int128 uint128;

// significand × 2^exponent: the powers of ten in the tables, and the values
// of the long form between its roundings.
struct Scaled {
    std::uint64_t significand;
    int exponent;
};

constexpr int bitWidth(uint128 v) {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(v));
}

// v × 2^exponent, v not zero, rounded to `bits` (at most 63) significant bits,
// to nearest, ties to even: the one rounding of the power tables and of the
// long form.
constexpr Scaled keepBits(uint128 v, int exponent, int bits) {
    const int width = bitWidth(v);
    if (width <= bits) {
        return {static_cast<std::uint64_t>(v) << (bits - width), exponent - (bits - width)};
    }
    const int drop = width - bits;
    auto kept = static_cast<std::uint64_t>(v >> drop);
    const uint128 rest = v & ((uint128(1) << drop) - 1);
    const uint128 half = uint128(1) << (drop - 1);
    exponent += drop;
    if (rest > half || (rest == half && (kept & 1) != 0)) {
        ++kept;
        if (kept == std::uint64_t(1) << bits) {
            kept >>= 1;
            ++exponent;
        }
    }
    return {kept, exponent};
}

// ---------------------------------------------------------------------------
// Powers of ten, rounded to 24 and to 56 significant bits.
//
// Generated at compile time: 10^k = 5^k × 2^k, and 5^55 < 2^128 is exact in
// 128 bits. Each entry is significand × 2^exponent with the significand's top
// bit at bit 23 (or 55), rounded to nearest, ties to even.

constexpr int kMaxPower = 55;

constexpr uint128 powerOfFive(int k) {
    uint128 power = 1;
    for (int i = 0; i < k; ++i) power *= 5;
    return power;
}
static_assert(powerOfFive(kMaxPower - 1) <= ~uint128(0) / 5, "5^55 must not wrap");

template <int Bits>
constexpr std::array<Scaled, kMaxPower + 1> powerTable() {
    std::array<Scaled, kMaxPower + 1> table{};
    for (int k = 0; k <= kMaxPower; ++k) table[k] = keepBits(powerOfFive(k), k, Bits);
    return table;
}

constexpr auto kPowers24 = powerTable<24>();
constexpr auto kPowers56 = powerTable<56>();

// Spot checks of the generator against roundings worked out separately:
// exact powers stay exact (5^10 has 24 bits, 5^23 has 54), and the last exact
// digits of 10^25, 10^38 and 10^55 round as by hand.
static_assert(kPowers24[1].significand == 0xA00000 && kPowers24[1].exponent == -20);
static_assert(kPowers24[10].significand == 9765625 && kPowers24[10].exponent == 10);
static_assert(kPowers56[23].significand == 11920928955078125ull << 2 &&
              kPowers56[23].exponent == 21);
static_assert(kPowers24[25].significand == 0x845951 && kPowers24[25].exponent == 60);
static_assert(kPowers56[25].significand == 0x84595161401485 && kPowers56[25].exponent == 28);
static_assert(kPowers24[38].significand == 0x967699 && kPowers24[38].exponent == 103);
static_assert(kPowers56[38].significand == 0x96769950B50D89 && kPowers56[38].exponent == 71);
static_assert(kPowers24[55].significand == 0xD0CF4B && kPowers24[55].exponent == 159);
static_assert(kPowers56[55].significand == 0xD0CF4B50CFE207 && kPowers56[55].exponent == 127);

// ---------------------------------------------------------------------------
// The text: blanks (32, 9, 10) are skipped before every character, letters are
// read as capitals, and the text ends at the end of the view or at a byte 0.

class Scanner {
public:
    Scanner(std::string_view text, std::size_t position)
        : text_(text), next_(position), end_(position) {}

    // The next character after blanks, as a capital; 0 at the end of the text.
    char peek() {
        next_ = skipBlanks(text_, next_);
        if (next_ >= text_.size()) return 0;
        const char c = text_[next_];  // the end mark 0 is returned as it is
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }

    // Makes the character that peek returned part of the number.
    void take() {
        ++next_;
        end_ = next_;
    }

    std::size_t end() const { return end_; }

    // The common case of a number: digits that follow one another with no
    // blank between them. Takes them into `digits` while it stays below
    // `cap`, and returns how many it took; the rest is left to peek and take.
    std::size_t takeDigitRun(std::uint64_t& digits, std::uint64_t cap) {
        std::size_t k = next_;
        while (k < text_.size() && digits < cap) {
            const unsigned digit = static_cast<unsigned char>(text_[k]) - unsigned('0');
            if (digit > 9) break;
            digits = digits * 10 + digit;
            ++k;
        }
        const std::size_t taken = k - next_;
        if (taken != 0) next_ = end_ = k;
        return taken;
    }

private:
    std::string_view text_;
    std::size_t next_;  // where the next character is looked for
    std::size_t end_;   // just behind the last character taken
};

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < base ? v : -1;
}

// The number as read: ±digits × 10^exponent.
struct Decimal {
    bool negative = false;
    std::uint64_t digits = 0;
    std::int64_t exponent = 0;  // an exact count: the text is far shorter than its range
};

// Digits beyond this value are dropped (at most 20 are taken): ten times it
// plus 9 still fits in 64 bits.
constexpr std::uint64_t kDigitCap = 0x1999000000000000;
static_assert(kDigitCap - 1 <= (~std::uint64_t(0) - 9) / 10);

void takeDigit(Decimal& d, int digit, bool afterPoint) {
    if (d.digits >= kDigitCap) {
        if (!afterPoint) ++d.exponent;
        if (digit != 0) d.digits |= 1;
        return;
    }
    d.digits = d.digits * 10 + static_cast<std::uint64_t>(digit);
    if (afterPoint) --d.exponent;
}

// The optional end of a number: one of "%", "#", "!", or an exponent (E or D,
// an optional sign, digits whose value stops growing at 32767).
void readEnd(Scanner& s, Decimal& d) {
    char c = s.peek();
    if (c == '%' || c == '#' || c == '!') {
        s.take();
        return;
    }
    if (c != 'E' && c != 'D') return;
    s.take();
    c = s.peek();
    const bool negative = c == '-';
    if (c == '+' || c == '-') {
        s.take();
        c = s.peek();
    }
    std::int64_t value = 0;
    for (; c >= '0' && c <= '9'; c = s.peek()) {
        s.take();
        value = std::min<std::int64_t>(value * 10 + (c - '0'), 32767);
    }
    d.exponent += negative ? -value : value;
}

// "&H" hexadecimal, "&O" or "&" octal: 16 bits read as two's complement.
// Returns false on a value above 65535.
bool readHexOrOctal(Scanner& s, Decimal& d) {
    s.take();  // "&"
    int base = 8;
    const char c = s.peek();
    if (c == 'H' || c == 'O') {
        if (c == 'H') base = 16;
        s.take();
    }
    std::uint32_t value = 0;
    for (int digit = digitValue(s.peek(), base); digit >= 0; digit = digitValue(s.peek(), base)) {
        s.take();
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
        if (value > 0xFFFF) return false;
    }
    d.negative = value >= 0x8000;
    d.digits = d.negative ? 0x10000 - value : value;
    readEnd(s, d);
    return true;
}

void readDecimal(Scanner& s, Decimal& d) {
    char c = s.peek();
    if (c == '+' || c == '-') {
        d.negative = c == '-';
        s.take();
    }
    bool afterPoint = false;
    for (;;) {
        const std::size_t run = s.takeDigitRun(d.digits, kDigitCap);
        if (afterPoint) d.exponent -= static_cast<std::int64_t>(run);
        c = s.peek();
        if (c >= '0' && c <= '9') {  // behind blanks, or past the cap
            takeDigit(d, c - '0', afterPoint);
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else {
            break;
        }
        s.take();
    }
    readEnd(s, d);
}

// ---------------------------------------------------------------------------
// The value.

// The 24-bit powers as doubles (exact: 24 bits, exponents far inside the
// double range), built from their bits since ldexp is not constexpr.
constexpr double asDouble(const Scaled& p) {
    const int top = 23 + p.exponent;  // value = 1.f × 2^top
    return bitCast<double>((std::uint64_t(top + 1023) << 52) |
                           ((p.significand - (std::uint64_t(1) << 23)) << 29));
}

constexpr std::array<double, kMaxPower + 1> doubleTable() {
    std::array<double, kMaxPower + 1> table{};
    for (int k = 0; k <= kMaxPower; ++k) table[k] = asDouble(kPowers24[k]);
    return table;
}

constexpr auto kPowers24AsDouble = doubleTable();
static_assert(kPowers24AsDouble[0] == 1 && kPowers24AsDouble[10] == 1e10);

// Their reciprocals, each rounded to 53 bits (constant evaluation rounds to
// nearest).
constexpr std::array<double, kMaxPower + 1> reciprocalTable() {
    std::array<double, kMaxPower + 1> table{};
    for (int k = 0; k <= kMaxPower; ++k) table[k] = 1 / kPowers24AsDouble[k];
    return table;
}

constexpr auto kReciprocals24 = reciprocalTable();

// The powers from 10^0 to 10^38 (the largest below 2^127) as Reals.
consteval std::array<Real, 39> powerReals() {
    std::array<Real, 39> table{};
    for (std::size_t k = 0; k < table.size(); ++k) table[k] = real(kPowers24AsDouble[k]);
    return table;
}

constexpr auto kPowerReals = powerReals();

// Short form: digits below 2^24, so exact as a Real, multiplied by the Real
// 10^e or divided by 10^−e rounded to 24 bits, the result rounded once to a
// Real: Real arithmetic. For e below −38 the divisor lies outside the Real
// range but not outside the double range: the quotient is formed from the two
// significands all the same, as N × fl(1/D): two roundings to 53 bits, so it
// lies within 3 units of its 53rd bit of the exact quotient. That never
// changes its rounding to 24 bits: with N and D below 2^24, the exact quotient
// is never a midpoint between two 24-bit values and lies at least 1 / (2D) >
// 2^−25 units of its 24th bit, that is 16 units of its 53rd, away from every
// midpoint (the distance is |2N × 2^j − (2M + 1) D| / 2D for whole j ≥ 0, M;
// the numerator is a non-zero whole number). Nor can it move across 2^−128: a
// quotient of two 24-bit significands lies at least 2^−25 of its size away
// from every power of two.
RealResult shortForm(bool negative, std::uint32_t digits, int e) {
    const Real magnitude = Real::fromInteger(static_cast<std::int32_t>(digits));
    const Real n = negative ? magnitude.negated() : magnitude;
    if (e >= 0) return multiply(n, kPowerReals[static_cast<std::size_t>(e)]);  // e <= 38
    if (e >= -38) return divide(n, kPowerReals[static_cast<std::size_t>(-e)]);
    return roundToReal(n.value() * kReciprocals24[-e]);
}

// a / b for significands of 56 bits: the quotient floor(a × 2^57 / b), 57 or
// 58 bits, with the remainder folded into a sticky bit below it, rounded to 56
// bits.
Scaled divide56(Scaled a, const Scaled& b) {
    const uint128 dividend = uint128(a.significand) << 57;
    const uint128 quotient = dividend / b.significand;
    const bool sticky = dividend % b.significand != 0;
    return keepBits((quotient << 1) | uint128(sticky), a.exponent - b.exponent - 57 - 1, 56);
}

// Long form: the same steps with 56-bit significands, then one rounding to a
// Real. A product of two 56-bit significands has at most 112 bits.
RealResult longForm(bool negative, std::uint64_t digits, int e) {
    Scaled m = keepBits(digits, 0, 56);
    if (e > 0) {
        const Scaled& p = kPowers56[e];
        m = keepBits(uint128(m.significand) * p.significand, m.exponent + p.exponent, 56);
    } else if (e < 0) {
        m = divide56(m, kPowers56[-e]);
    }
    return Real::fromScaled(negative, m.significand, m.exponent);
}

RealResult valueOf(const Decimal& d) {
    if (d.exponent > 38) return {Real(), RealStatus::Overflow};
    if (d.digits == 0 || d.exponent < -kMaxPower) return {};
    const int e = static_cast<int>(d.exponent);
    if (d.digits < (std::uint64_t(1) << 24)) {
        return shortForm(d.negative, static_cast<std::uint32_t>(d.digits), e);
    }
    return longForm(d.negative, d.digits, e);
}

}  // namespace

// The common form of an answer, read straight: an optional sign, digits with
// at most one point among them, and behind them the end of the text or a
// character that cannot go on with the number. False, with nothing read, for
// anything else (a blank, an end character, an exponent, &, more than 18
// digits), which the general reader takes, and reads the same way.
bool readPlain(std::string_view text, std::size_t& position, Decimal& d) {
    std::size_t p = position;
    if (p < text.size() && text[p] == '&') return false;  // &H or &O
    if (p < text.size() && (text[p] == '-' || text[p] == '+')) {
        d.negative = text[p] == '-';
        ++p;
    }
    int count = 0;
    const auto takeDigits = [&] {
        const std::size_t first = p;
        for (; p < text.size(); ++p) {
            const unsigned digit = static_cast<unsigned char>(text[p]) - unsigned('0');
            if (digit > 9) break;
            d.digits = d.digits * 10 + digit;
        }
        count += static_cast<int>(p - first);
        return static_cast<int>(p - first);
    };
    takeDigits();
    if (p < text.size() && text[p] == '.') {
        ++p;
        d.exponent = -takeDigits();
    }
    if (count > 18) return false;
    if (p < text.size()) {
        const char next = text[p];
        if (isBlank(static_cast<unsigned char>(next))) return false;
        switch (next) {
            case '%':
            case '#':
            case '!':
            case 'E':
            case 'e':
            case 'D':
            case 'd':
                return false;
            default:
                break;
        }
    }
    position = p;
    return true;
}

ParsedNumber parseNumber(std::string_view text, std::size_t position) {
    Decimal plain;
    std::size_t end = position;
    if (readPlain(text, end, plain)) {
        // No digit but zeros, or none at all (a refused answer's text): zero.
        if (plain.digits == 0) return {Real(), end, false};
        const RealResult r = valueOf(plain);
        if (r.status != RealStatus::Ok) return {Real(), end, true};
        return {r.value, end, false};
    }
    Scanner s(text, position);
    Decimal d;
    if (s.peek() == '&') {
        if (!readHexOrOctal(s, d)) return {Real(), s.end(), true};
    } else {
        readDecimal(s, d);
    }
    const RealResult r = valueOf(d);
    if (r.status != RealStatus::Ok) return {Real(), s.end(), true};
    return {r.value, s.end(), false};
}

}  // namespace lifeexp
