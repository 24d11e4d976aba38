/*
 * Checks Real arithmetic in two ways: random operands whose results must match an integer model,
 * and tables of worked cases given as bytes or exact doubles. apply and modelled run the same
 * operation on the two sides, and agree compares outcomes first, then bytes. The worked byte cases
 * are also put to the model, which ties the two ways together. Operands supplies the random
 * values, each test with its own fixed seed, so a failing case comes up again when the same build
 * is run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "real/Real.h"
#include "stop/RunStop.h"
#include "support/RealModel.h"

namespace lifeexp {
namespace {

using model::Bytes;
using model::Outcome;

std::string hex(Bytes b) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X", b[0], b[1], b[2], b[3]);
    return text;
}

// There is no default, so a compiler that warns about unhandled enumerators points here when a
// status is added; until it is mapped, it would count as Ok.
Outcome outcomeOf(RealStatus s) {
    switch (s) {
        case RealStatus::Ok:
            return Outcome::Ok;
        case RealStatus::Overflow:
            return Outcome::Overflow;
        case RealStatus::DivisionByZero:
            return Outcome::DivisionByZero;
    }
    return Outcome::Ok;
}

// A result of the implementation and of the model agree when both failed the
// same way, or both are zero (any sign, any other bytes), or the bytes match.
::testing::AssertionResult agree(const RealResult& got, const model::Result& want) {
    const Outcome gotOutcome = outcomeOf(got.status);
    if (gotOutcome != want.outcome) {
        return ::testing::AssertionFailure()
               << "outcome " << int(gotOutcome) << ", expected " << int(want.outcome);
    }
    // Equal failures end the comparison, since a failed operation has no result bytes to compare;
    // the tables give {} for them.
    if (want.outcome != Outcome::Ok) return ::testing::AssertionSuccess();
    const Bytes gotBytes = got.value.toBytes();
    // The exponent byte alone makes a zero, so both sides need a 0 there and the other three bytes
    // may differ.
    if (want.bytes[3] == 0 && got.value.isZero() && gotBytes[3] == 0) {
        return ::testing::AssertionSuccess();
    }
    if (gotBytes == want.bytes) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << hex(gotBytes) << ", expected " << hex(want.bytes);
}

// a op b by the implementation, and by the model.
RealResult apply(char op, Real a, Real b) {
    // Any character but these three divides, here and in modelled alike, so both sides run the
    // same operation.
    switch (op) {
        case '+':
            return add(a, b);
        case '-':
            return subtract(a, b);
        case '*':
            return multiply(a, b);
        default:
            return divide(a, b);
    }
}

model::Result modelled(char op, Bytes a, Bytes b) {
    switch (op) {
        case '+':
            return model::add(a, b);
        case '-':
            return model::subtract(a, b);
        case '*':
            return model::multiply(a, b);
        default:
            return model::divide(a, b);
    }
}

// a op b agree between the implementation and the model.
::testing::AssertionResult agreesWithModel(char op, Bytes a, Bytes b) {
    ::testing::AssertionResult result =
        agree(apply(op, Real::fromBytes(a), Real::fromBytes(b)), modelled(op, a, b));
    // The operands are added as bytes, in the form in which kByteCases takes them, so a random
    // failure can become a fixed case.
    if (!result) result << " for " << hex(a) << ' ' << op << ' ' << hex(b);
    return result;
}

// A value of a table of cases, which must be a Real exactly.
Real exactly(double value) {
    // The value must survive the way to a Real and back: 0.5 does, 0.1 does not. EXPECT is used
    // because the ASSERT macros work only in functions that return void.
    const RealResult r = roundToReal(value);
    EXPECT_TRUE(r.status == RealStatus::Ok && r.value.value() == value) << value << " is no Real";
    return r.value;
}

// Cases per random family; LIFEEXP_REAL_CASES sets another count.
long caseCount() {
    if (const char* text = std::getenv("LIFEEXP_REAL_CASES")) return std::atol(text);
    return 2'000'000;
}

// Random operands shaped to reach the faults: every exponent byte, both signs,
// significands with few bits set (so that sums and products tie), all ones
// (so that rounding carries), and zeros with garbage in the other bytes.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : rng_(seed) {}

    // The low n bits of one generator step; n may be 1 to 32, as the result has 32 bits.
    std::uint32_t bits(int n) { return static_cast<std::uint32_t>(rng_() & ((1ull << n) - 1)); }

    std::uint32_t fraction() {
        // Of the eight equally likely draws one gives zero, one all ones, two a fraction with only
        // its top bits filled, and four plain random bits.
        switch (bits(3)) {
            case 0:
                return 0;  // a power of two
            case 1:
                return 0x7FFFFF;  // all ones
            case 2:
            case 3: {
                // keep runs from 0 to 23. With keep = 3 the mask clears the low 20 of the 23 bits;
                // with 23 the shift is 0 and nothing is cleared; with 0 the fraction is zero.
                const int keep = int(bits(5)) % 24;  // only the top `keep` bits
                return bits(23) & ~((1u << (23 - std::min(keep, 23))) - 1);
            }
            default:
                return bits(23);
        }
    }

    // Lays the value out as bytes: the fraction low byte first, then the exponent. The fraction
    // has 23 bits, so f >> 16 is at most 0x7F and leaves the top bit of the third byte free for a
    // random sign.
    Bytes withExponent(int exponentByte) {
        const std::uint32_t f = fraction();
        return {static_cast<std::uint8_t>(f), static_cast<std::uint8_t>(f >> 8),
                static_cast<std::uint8_t>((f >> 16) | (bits(1) << 7)),
                static_cast<std::uint8_t>(exponentByte)};
    }

    // About one operand in 64 is a zero.
    Bytes any() {
        if (bits(6) == 0) {
            // Zero with garbage.
            return {static_cast<std::uint8_t>(bits(8)), static_cast<std::uint8_t>(bits(8)),
                    static_cast<std::uint8_t>(bits(8)), 0};
        }
        // The remainder is 0 to 254, so the exponent byte is 1 to 255 and this branch cannot give
        // a zero.
        return withExponent(1 + int(bits(8)) % 255);
    }

    // An operand whose exponent byte is `target`, clamped into 1..255.
    Bytes near(int target) { return withExponent(std::clamp(target, 1, 255)); }

    // Both ends are included: between(-3, 3) has seven outcomes. low must not be above high, or
    // the divisor would be wrong.
    int between(int low, int high) { return low + int(rng_() % std::uint64_t(high - low + 1)); }

private:
    std::mt19937_64 rng_;
};

TEST(RealDifferential, AdditionAndSubtractionMatchTheIntegerModel) {
    Operands r(1);
    const long n = caseCount();
    for (long i = 0; i < n; ++i) {
        const Bytes a = r.any();
        Bytes b;
        switch (r.bits(2)) {
            case 0:
                b = r.any();
                break;
            case 1:
                // Exponent differences around the 24-bit window, 23 to 26 most.
                b = r.near(a[3] - (r.bits(1) ? r.between(23, 26) : r.between(-26, 26)));
                break;
            case 2: {
                // Cancellation: the negated operand, a few units off.
                b = a;
                b[2] ^= 0x80;
                const int delta = r.between(-3, 3);
                // The fraction may step out of its 23 bits, and the masks below let it wrap
                // without touching the sign: 0 with delta -1 becomes 0x7FFFFF, and 0x7FFFFF with
                // delta 1 becomes 0.
                const std::uint32_t f = (b[0] | (b[1] << 8) | ((b[2] & 0x7F) << 16)) + delta;
                b[0] = std::uint8_t(f);
                b[1] = std::uint8_t(f >> 8);
                b[2] = std::uint8_t(((f >> 16) & 0x7F) | (b[2] & 0x80));
                // One binade lower, the operands must be aligned by one bit before they cancel.
                // The clamp keeps an exponent byte of 1 from becoming 0, which would turn the
                // operand into a zero.
                if (r.bits(1)) b[3] = std::uint8_t(std::clamp(b[3] - 1, 1, 255));
                break;
            }
            default:
                // Near both ends of the range.
                b = r.near(r.bits(1) ? r.between(1, 4) : r.between(250, 255));
                break;
        }
        // Both operations run on the same pair: where one cancels two nonzero operands, the other
        // adds their magnitudes. ASSERT stops at the first mismatch instead of reporting up to
        // millions.
        ASSERT_TRUE(agreesWithModel('+', a, b));
        ASSERT_TRUE(agreesWithModel('-', a, b));
    }
}

TEST(RealDifferential, MultiplicationMatchesTheIntegerModel) {
    Operands r(2);
    const long n = caseCount();
    for (long i = 0; i < n; ++i) {
        // For a[3] = 129 and a target of 200, b gets 200 - 129 + 128 = 199, and 129 + 199 - 128 is
        // 200 again.
        const Bytes a = r.any();
        // Aim the product's exponent byte (ea + eb − 128) across the whole range
        // and a little beyond both ends.
        const Bytes b = r.bits(3) == 0 ? r.any() : r.near(r.between(-3, 259) - a[3] + 128);
        ASSERT_TRUE(agreesWithModel('*', a, b));
    }
}

TEST(RealDifferential, DivisionMatchesTheIntegerModel) {
    Operands r(3);
    const long n = caseCount();
    for (long i = 0; i < n; ++i) {
        // For a[3] = 129 and a target of 200, b gets 57. near never gives a zero, so a zero
        // divisor comes only from any(), in about one case of 512.
        const Bytes a = r.any();
        // Quotient exponent byte ea − eb + 128, across the range and beyond.
        const Bytes b = r.bits(3) == 0 ? r.any() : r.near(a[3] + 128 - r.between(-3, 259));
        ASSERT_TRUE(agreesWithModel('/', a, b));
    }
}

TEST(RealDifferential, FromScaledRoundsOnceWithTheRangeRules) {
    Operands r(4);
    const long n = caseCount() / 4;
    for (long i = 0; i < n; ++i) {
        const int width = r.between(1, 64);
        // The top bit is set and those below are random, so the significand has exactly width
        // bits: width 4 gives 8 to 15.
        std::uint64_t significand = (std::uint64_t{1} << (width - 1)) |
                                    (width > 1 ? (std::uint64_t(r.bits(32)) << 32 | r.bits(32)) &
                                                     ((std::uint64_t{1} << (width - 1)) - 1)
                                               : 0);
        // Clearing low bits makes exact ties likely: of 64 bits, clearing 39 leaves 25, one more
        // than a Real holds. The limit of width - 1 spares the top bit, so the significand never
        // becomes zero.
        if (r.bits(1)) significand &= ~std::uint64_t{0} << std::min(width - 1, r.between(0, 40));
        // Taking width off puts the leading bit between 2^-201 and 2^139 whatever the width, past
        // both ends of a Real's range of 2^-128 to 2^126.
        const int exponent = r.between(-200, 140) - width;
        const bool negative = r.bits(1);
        ASSERT_TRUE(agree(Real::fromScaled(negative, significand, exponent),
                          model::round(negative, significand, exponent)))
            << significand << " * 2^" << exponent;
    }
}

// Significands wider than 53 bits are cut to 53 for the double, the bits cut
// off folded into the lowest one. Built so that only those bits decide: the
// top 25 bits a midpoint between two Reals' significands, zeros down to the
// cut, and below it nothing (a tie, kept even), the lowest bit alone or the
// highest cut bit alone; in the lowest binade (the range below single
// precision's normal one), at 1, and in the highest (where going up
// overflows).
TEST(RealBuilt, BitsBelowTheCutTo53BreakTies) {
    int decidedBelowTheCut = 0;
    for (int width = 54; width <= 64; ++width) {
        for (const std::uint64_t m :
             {(1u << 24) + 1, (1u << 24) + 3, 0x1ABCDEFu, (1u << 25) - 3, (1u << 25) - 1}) {
            // Each m is odd and 25 bits wide, so it lies halfway between two 24-bit significands.
            // 2^24 + 1 lies between 2^23 and 2^23 + 1: alone it goes down to the even one, and any
            // bit below sends it up. 2^24 + 3 goes up either way.
            const std::uint64_t tie = m << (width - 25);
            for (const std::uint64_t below :
                 {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{1} << (width - 54)}) {
                for (const int binade : {-128, -127, -126, 0, 126}) {
                    // Puts the leading bit at 2^binade: width 54 in binade 0 needs the exponent
                    // -53.
                    const int exponent = binade - (width - 1);
                    for (const bool negative : {false, true}) {
                        const model::Result want = model::round(negative, tie | below, exponent);
                        ASSERT_TRUE(agree(Real::fromScaled(negative, tie | below, exponent), want))
                            << (tie | below) << " * 2^" << exponent;
                        // Counts the cases in which the low bits changed the result of the bare
                        // tie. Without the check that there are some, the test could pass on
                        // values where those bits never matter.
                        if (want.bytes != model::round(negative, tie, exponent).bytes ||
                            want.outcome != model::round(negative, tie, exponent).outcome)
                            ++decidedBelowTheCut;
                    }
                }
            }
        }
    }
    EXPECT_GT(decidedBelowTheCut, 0);
    // 2^55 + 2^31 + 2 at 2^−55: 1 + 2^−24 + 2^−54, just above the midpoint.
    EXPECT_EQ(Real::fromScaled(false, 0x80000080000002, -55).value.value(), 1 + 0x1p-23);
}

// Worked results and the edge cases, bytes in and bytes out.
struct ByteCase {
    const char* name;
    char op;
    Bytes a;
    Bytes b;
    Outcome outcome;
    Bytes result;  // for Ok; a zero is matched by its exponent byte alone
};

// A Real is 1.fraction * 2^(exponent byte - 129), with the sign in the top bit of the third byte.
// CD CC 0B 87 has the exponent 135 - 129 = 6 and the significand 0x8BCCCD / 2^23, about 1.0922,
// which gives 69.9.
constexpr Bytes kOne{0x00, 0x00, 0x00, 0x81};
constexpr Bytes kLargest{0xFF, 0xFF, 0x7F, 0xFF};
constexpr Bytes kZero{0x00, 0x00, 0x00, 0x00};
// Even the sign bit is set here, yet the exponent byte 0 makes it a zero.
constexpr Bytes kGarbageZero{0xA5, 0x5A, 0xFF, 0x00};
constexpr Bytes kSmallest{0x00, 0x00, 0x00, 0x01};  // 2^−128

// The rows near the limits follow from the spacing of Reals. The last bit of the largest is worth
// 2^103, so adding 2^102 is a tie that goes up and overflows, while 2^101 is lost. Below 1 the
// spacing is 2^-24, so 1 - 2^-24 is exact. 1 - 1.5 * 2^-25 lies closer to 1 - 2^-24, but its
// exponent bytes are 25 apart, and then the larger operand is the result. Results smaller than
// 2^-128 become zero, however close they come to it.
const ByteCase kByteCases[] = {
    {"69.9 + 1.5",
     '+',
     {0xCD, 0xCC, 0x0B, 0x87},
     {0x00, 0x00, 0x40, 0x81},
     Outcome::Ok,
     {0xCD, 0xCC, 0x0E, 0x87}},
    {"72 + 3.3",
     '+',
     {0x00, 0x00, 0x10, 0x87},
     {0x33, 0x33, 0x53, 0x82},
     Outcome::Ok,
     {0x9A, 0x99, 0x16, 0x87}},
    {"70.9 - 4",
     '-',
     {0xCD, 0xCC, 0x0D, 0x87},
     {0x00, 0x00, 0x00, 0x83},
     Outcome::Ok,
     {0xCD, 0xCC, 0x05, 0x87}},
    {"33 / 10",
     '/',
     {0x00, 0x00, 0x04, 0x86},
     {0x00, 0x00, 0x20, 0x84},
     Outcome::Ok,
     {0x33, 0x33, 0x53, 0x82}},
    {"69.9 - 3.3",
     '-',
     {0xCD, 0xCC, 0x0B, 0x87},
     {0x33, 0x33, 0x53, 0x82},
     Outcome::Ok,
     {0x33, 0x33, 0x05, 0x87}},
    {"45 / 10",
     '/',
     {0x00, 0x00, 0x34, 0x86},
     {0x00, 0x00, 0x20, 0x84},
     Outcome::Ok,
     {0x00, 0x00, 0x10, 0x83}},
    {"7 * 3",
     '*',
     {0x00, 0x00, 0x60, 0x83},
     {0x00, 0x00, 0x40, 0x82},
     Outcome::Ok,
     {0x00, 0x00, 0x28, 0x85}},
    {"72.5 - 6",
     '-',
     {0x00, 0x00, 0x11, 0x87},
     {0x00, 0x00, 0x40, 0x83},
     Outcome::Ok,
     {0x00, 0x00, 0x05, 0x87}},
    {"1 / 3", '/', kOne, {0x00, 0x00, 0x40, 0x82}, Outcome::Ok, {0xAB, 0xAA, 0x2A, 0x7F}},
    {"0 - 0", '-', kZero, kZero, Outcome::Ok, kZero},
    {"x - x", '-', {0xCD, 0xCC, 0x0B, 0x87}, {0xCD, 0xCC, 0x0B, 0x87}, Outcome::Ok, kZero},
    {"2^-100 * 2^-100",
     '*',
     {0x00, 0x00, 0x00, 0x1D},
     {0x00, 0x00, 0x00, 0x1D},
     Outcome::Ok,
     kZero},
    {"garbage zero + 1", '+', kGarbageZero, kOne, Outcome::Ok, kOne},
    {"1 + garbage zero", '+', kOne, kGarbageZero, Outcome::Ok, kOne},
    {"1 - garbage zero", '-', kOne, kGarbageZero, Outcome::Ok, kOne},
    {"garbage zero - 1", '-', kGarbageZero, kOne, Outcome::Ok, {0x00, 0x00, 0x80, 0x81}},
    {"garbage zero * 1", '*', kGarbageZero, kOne, Outcome::Ok, kZero},
    {"garbage zero / 1", '/', kGarbageZero, kOne, Outcome::Ok, kZero},
    {"1 / garbage zero", '/', kOne, kGarbageZero, Outcome::DivisionByZero, {}},
    {"largest + largest", '+', kLargest, kLargest, Outcome::Overflow, {}},
    {"largest + 2^102 (tie, odd: up)",
     '+',
     kLargest,
     {0x00, 0x00, 0x00, 0xE7},
     Outcome::Overflow,
     {}},
    {"largest + 2^101 (25 binades down)",
     '+',
     kLargest,
     {0x00, 0x00, 0x00, 0xE6},
     Outcome::Ok,
     kLargest},
    {"largest * (1 + 2^-23)", '*', kLargest, {0x01, 0x00, 0x00, 0x81}, Outcome::Overflow, {}},
    {"1 - 1.5 * 2^-25 is 1", '-', kOne, {0x00, 0x00, 0x40, 0x68}, Outcome::Ok, kOne},
    {"1 - 2^-25 is 1", '-', kOne, {0x00, 0x00, 0x00, 0x68}, Outcome::Ok, kOne},
    {"1 - 2^-24 is exact",
     '-',
     kOne,
     {0x00, 0x00, 0x00, 0x69},
     Outcome::Ok,
     {0xFF, 0xFF, 0x7F, 0x80}},
    // Exponent bytes 24 apart: the exact sum, rounded; 25 apart: the larger
    // operand, whichever side and sign it has.
    {"1 + 2^-24 (tie, even: stays)", '+', kOne, {0x00, 0x00, 0x00, 0x69}, Outcome::Ok, kOne},
    {"1 + 1.5 * 2^-24 rounds up",
     '+',
     kOne,
     {0x00, 0x00, 0x40, 0x69},
     Outcome::Ok,
     {0x01, 0x00, 0x00, 0x81}},
    {"-(1 + 2^-23) - 2^-24 (tie, odd: up)",
     '+',
     {0x01, 0x00, 0x80, 0x81},
     {0x00, 0x00, 0x80, 0x69},
     Outcome::Ok,
     {0x02, 0x00, 0x80, 0x81}},
    {"2^-24 - 1 is exact",
     '-',
     {0x00, 0x00, 0x00, 0x69},
     kOne,
     Outcome::Ok,
     {0xFF, 0xFF, 0xFF, 0x80}},
    {"1 - (1 - 2^-24) * 2^-23 rounds to 1 - 2^-23",
     '-',
     kOne,
     {0xFF, 0xFF, 0x7F, 0x69},
     Outcome::Ok,
     {0xFE, 0xFF, 0x7F, 0x80}},
    {"1.5 * 2^-25 - 1 is -1",
     '-',
     {0x00, 0x00, 0x40, 0x68},
     kOne,
     Outcome::Ok,
     {0x00, 0x00, 0x80, 0x81}},
    {"-1 + 1.5 * 2^-25 is -1",
     '+',
     {0x00, 0x00, 0x80, 0x81},
     {0x00, 0x00, 0x40, 0x68},
     Outcome::Ok,
     {0x00, 0x00, 0x80, 0x81}},
    {"1 - (1 - 2^-24) * 2^-24 is 1", '-', kOne, {0xFF, 0xFF, 0x7F, 0x68}, Outcome::Ok, kOne},
    {"2^-128 * 0.5", '*', kSmallest, {0x00, 0x00, 0x00, 0x80}, Outcome::Ok, kZero},
    {"2^-128 / 2", '/', kSmallest, {0x00, 0x00, 0x00, 0x82}, Outcome::Ok, kZero},
    {"2^-127 * 1.5 keeps 24 bits",
     '*',
     {0x00, 0x00, 0x00, 0x02},
     {0x00, 0x00, 0x40, 0x81},
     Outcome::Ok,
     {0x00, 0x00, 0x40, 0x02}},
    {"2^-126 / 2",
     '/',
     {0x00, 0x00, 0x00, 0x03},
     {0x00, 0x00, 0x00, 0x82},
     Outcome::Ok,
     {0x00, 0x00, 0x00, 0x02}},
    {"just below 2^-128 is never rounded up",
     '*',
     {0xFF, 0xFF, 0x7F, 0x40},
     {0x00, 0x00, 0x00, 0x41},
     Outcome::Ok,
     kZero},
    {"1 / 0", '/', kOne, kZero, Outcome::DivisionByZero, {}},
    {"0 / 0", '/', kZero, kZero, Outcome::DivisionByZero, {}},
    {"0 / 3", '/', kZero, {0x00, 0x00, 0x40, 0x82}, Outcome::Ok, kZero},
};

TEST(RealCases, WorkedResultsAndEdgeCases) {
    for (const ByteCase& c : kByteCases) {
        const model::Result want{c.outcome, c.result};
        EXPECT_TRUE(agree(apply(c.op, Real::fromBytes(c.a), Real::fromBytes(c.b)), want)) << c.name;
        // The model agrees with the worked results too, so the random runs
        // compare against a model that is right where it can be checked.
        const model::Result byModel = modelled(c.op, c.a, c.b);
        EXPECT_EQ(byModel.outcome, want.outcome) << c.name;
        // Bytes are compared only for nonzero results; a failure has none and a zero has no fixed
        // ones.
        if (want.outcome == Outcome::Ok && want.bytes[3] != 0) {
            EXPECT_EQ(hex(byModel.bytes), hex(want.bytes)) << c.name;
        }
    }
}

TEST(RealCases, OperatorsStopTheRun) {
    const Real largest = Real::fromBytes(kLargest);
    const Real one = Real::fromBytes(kOne);
    // Runs the operation and gives the code of the stop it threw, or 0 when it returned normally.
    // The operators throw where add, subtract, multiply and divide report a status.
    const auto stopCode = [](auto operation) {
        try {
            operation();
        } catch (const RunStop& stop) {
            return static_cast<int>(stop.code);
        }
        return 0;
    };
    EXPECT_EQ(stopCode([&] { (void)(largest + largest); }), int(StopCode::Overflow));
    // Real() is zero, so this passes the negative end of the range in the second subtraction.
    EXPECT_EQ(stopCode([&] { (void)(Real() - largest - largest); }), int(StopCode::Overflow));
    EXPECT_EQ(stopCode([&] { (void)(largest * largest); }), int(StopCode::Overflow));
    EXPECT_EQ(stopCode([&] { (void)(largest / Real::fromBytes(kSmallest)); }),
              int(StopCode::Overflow));
    EXPECT_EQ(stopCode([&] { (void)(one / Real()); }), int(StopCode::DivisionByZero));
    EXPECT_EQ(stopCode([&] { (void)(Real() / Real()); }), int(StopCode::DivisionByZero));
    EXPECT_EQ((one + one).toBytes(), (Bytes{0x00, 0x00, 0x00, 0x82}));
}

TEST(RealCases, BytesRoundTripAndKnownValues) {
    EXPECT_EQ(real(1).toBytes(), kOne);
    EXPECT_EQ(real(0.5).toBytes(), (Bytes{0x00, 0x00, 0x00, 0x80}));
    EXPECT_EQ(real(1.5).toBytes(), (Bytes{0x00, 0x00, 0x40, 0x81}));
    EXPECT_EQ(real(3).toBytes(), (Bytes{0x00, 0x00, 0x40, 0x82}));
    EXPECT_EQ(real(10).toBytes(), (Bytes{0x00, 0x00, 0x20, 0x84}));
    EXPECT_EQ(real(-2.5).toBytes(), (Bytes{0x00, 0x00, 0xA0, 0x82}));
    EXPECT_EQ(Real::fromBytes({0xCD, 0xCC, 0x0B, 0x87}).value(), 69.90000152587890625);
    EXPECT_EQ(Real::fromBytes(kLargest).value(), 0x1.fffffep126);
    EXPECT_EQ(Real::fromBytes(kSmallest).value(), 0x1p-128);
    // 2^24 - 1 fills all 24 bits of the significand; its leading bit is 2^23, and 23 + 129 is
    // 0x98.
    EXPECT_EQ(Real::fromInteger(-16777215).toBytes(), (Bytes{0xFF, 0xFF, 0xFF, 0x98}));
    Operands r(5);
    for (int i = 0; i < 10000; ++i) {
        // Goes through the exponent bytes 1 to 255 some 39 times, with new fractions and signs
        // each time.
        const Bytes b = r.withExponent(1 + i % 255);
        EXPECT_EQ(Real::fromBytes(b).toBytes(), b);
    }
}

Real fromHex(std::array<std::uint8_t, 4> b) { return Real::fromBytes(b); }

// Order has to follow the value and not the bytes: a zero equals any other zero whatever its sign
// bit, a negative number with a larger exponent byte is smaller, and the smallest Real is still
// above zero.
TEST(RealCases, ComparisonIsExact) {
    const Real plusZero = fromHex(kZero);
    const Real minusZero = fromHex({0x00, 0x00, 0x80, 0x00});
    const Real garbageZero = fromHex(kGarbageZero);
    const Real one = fromHex(kOne);
    const Real oneAndAUnit = fromHex({0x01, 0x00, 0x00, 0x81});
    const Real minusOne = fromHex({0x00, 0x00, 0x80, 0x81});
    const Real minusTwo = fromHex({0x00, 0x00, 0x80, 0x82});
    const Real half = fromHex({0x00, 0x00, 0x00, 0x80});
    const Real tiny = fromHex(kSmallest);
    const Real minusTiny = fromHex({0x00, 0x00, 0x80, 0x01});

    EXPECT_TRUE(plusZero == minusZero);
    EXPECT_TRUE(plusZero == garbageZero);
    EXPECT_TRUE(minusTiny < plusZero && plusZero < tiny);
    EXPECT_TRUE(minusOne < garbageZero);
    EXPECT_TRUE(minusTwo < minusOne);  // larger magnitude, smaller value
    EXPECT_TRUE(half < one);           // by exponent byte
    EXPECT_TRUE(one < oneAndAUnit);    // by significand, last bit
    EXPECT_FALSE(one == oneAndAUnit);
    EXPECT_TRUE((one <=> one) == 0);
    EXPECT_TRUE(minusOne < half);
    EXPECT_TRUE(fromHex(kLargest) > one);
}

// The exponent byte is decisive before the sign bit, so a zero with its sign bit set is neither
// negative nor positive.
TEST(RealCases, SignTest) {
    EXPECT_EQ(sign(fromHex(kGarbageZero)), Sign::Zero);
    EXPECT_EQ(sign(fromHex({0x00, 0x00, 0x80, 0x00})), Sign::Zero);
    EXPECT_EQ(sign(fromHex(kSmallest)), Sign::Positive);
    EXPECT_EQ(sign(fromHex({0x00, 0x00, 0x80, 0x01})), Sign::Negative);
    EXPECT_EQ(sign(fromHex({0xFF, 0xFF, 0xFF, 0xFF})), Sign::Negative);
}

TEST(RealCases, ToIndexRoundsHalvesAwayFromZero) {
    struct Case {
        double value;  // a Real exactly
        int index;
    };
    // The values one unit below a half catch a conversion that adds 0.5 as a Real and cuts: 0.5 -
    // 2^-25 would give 1 - 2^-25, a tie that rounds to 1, where 0 is right. The limits apply after
    // rounding, so -32768.3984375 still fits.
    const Case cases[] = {
        {0, 0},
        {0x1p-128, 0},
        {0.5 - 0x1p-25, 0},  // the largest Real below 1/2
        {0.5, 1},
        {1.5 - 0x1p-23, 1},
        {1.5, 2},
        {2.5, 3},
        {15.69999980926513671875, 16},  // the Real of 15.7
        {15.5, 16},
        {15.5 - 0x1p-20, 15},
        {-0.300000011920928955078125, 0},
        {-0.5, -1},
        {-2.5, -3},
        {32767.400390625, 32767},
        {-32767.5, -32768},
        {-32768.3984375, -32768},
        {-32768, -32768},
        {32767, 32767},
    };
    for (const Case& c : cases) EXPECT_EQ(toIndex(exactly(c.value)), c.index) << c.value;

    // Just past each limit and far beyond: 32767.5 rounds to 32768, which is out of range, and
    // 65536 would come out as 0 if only its low 16 bits were kept.
    const double overflowing[] = {32767.5, -32768.5, 32768, -32769, 65536, 1e10, -0x1.fffffep126};
    for (double v : overflowing) {
        try {
            (void)toIndex(exactly(v));
            // Reached only when toIndex returned instead of throwing.
            ADD_FAILURE() << v << " gave an index";
        } catch (const RunStop& stop) {
            EXPECT_EQ(stop.code, StopCode::Overflow) << v;
        }
    }
}

}  // namespace
}  // namespace lifeexp
