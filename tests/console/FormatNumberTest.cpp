#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/FormatNumber.h"
#include "real/Real.h"
#include "support/FormattingModel.h"

namespace lifeexp {
namespace {

using Bytes = std::array<std::uint8_t, 4>;

// The Real nearest to a decimal number: the compiler rounds a float literal
// to the nearest single-precision value, which is that Real (same value for
// exponent bytes from 3 up).
Real nearest(float x) { return roundToReal(static_cast<double>(x)).value; }

struct Case {
    Real value;
    const char* text;
};

// Each value with its text worked out by hand from the rules; the blank is
// the sign character of a positive value.
const std::vector<Case>& handCases() {
    static const std::vector<Case> cases = {
        {real(0), " 0"},
        {real(1), " 1"},
        {real(-1), "-1"},
        {real(0.5), " .5"},
        {real(-0.5), "-.5"},
        {real(2.5), " 2.5"},
        {real(100), " 100"},
        {nearest(72.3f), " 72.3"},
        {nearest(70.15f), " 70.15"},
        {nearest(0.1f), " .1"},
        {nearest(0.3f), " .3"},
        {nearest(1.0f / 3.0f), " .3333333"},
        {nearest(2.0f / 3.0f), " .6666667"},
        {nearest(0.001f), " .001"},
        {nearest(0.000015f), " .000015"},
        {nearest(123456.7f), " 123456.7"},
        {nearest(-123456.7f), "-123456.7"},  // the longest fixed form
        {real(1000000), " 1000000"},
        {real(1234567), " 1234567"},
        // Fixed form ends at seven digits before and seven after the point.
        {real(9999999), " 9999999"},
        {real(10000000), " 1E+07"},
        {nearest(0.0000001f), " .0000001"},
        {nearest(0.00000012f), " 1.2E-07"},
        {nearest(0.00000001f), " 1E-08"},
        {real(12345678), " 1.234568E+07"},
        {real(16777216), " 1.677722E+07"},
        // 2^24 − 1: k = 1, N = 167,772,150, eighth digit 5.
        {real(16777215), " 1.677722E+07"},
        {real(99999992), " 9.999999E+07"},
        {nearest(1e20f), " 1E+20"},
        {nearest(-3e-10f), "-3E-10"},
        {nearest(1e38f), " 1E+38"},
        {Real::fromBytes({0xCD, 0xCC, 0x0B, 0x87}), " 69.9"},
        {real(1 - 0x1p-24), " .9999999"},
    };
    return cases;
}

// Values whose N has its eighth digit rounded by the scaling (two roundings
// differ from one) or whose seven digits carry into a new digit.
const std::vector<Case>& roundingCases() {
    static const std::vector<Case> cases = {
        // N = 99,999,998: 9,999,999 + 1 carries to the single digit 1.
        {nearest(0.01f), " .01"},
        {nearest(-0.01f), "-.01"},
        // N = 69,618,805 from 69,618,804.93…; one rounding would give 69.6188.
        {real(69.618804931640625), " 69.61881"},
        {real(51.690494537353515625), " 51.6905"},
        {real(2.3447854518890380859375), " 2.344786"},
    };
    return cases;
}

// The ends of the range, and zeros from any bytes with exponent byte 0.
const std::vector<std::pair<Bytes, const char*>>& byteCases() {
    static const std::vector<std::pair<Bytes, const char*>> cases = {
        {{0xFF, 0xFF, 0x7F, 0xFF}, " 1.701412E+38"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, "-1.701412E+38"},
        {{0x00, 0x00, 0x00, 0x01}, " 2.938736E-39"},
        {{0x00, 0x00, 0x80, 0x01}, "-2.938736E-39"},
        {{0x00, 0x00, 0x00, 0x00}, " 0"},
        {{0x00, 0x00, 0x80, 0x00}, " 0"},
        {{0x12, 0x34, 0x56, 0x00}, " 0"},
        {{0xFF, 0xFF, 0xFF, 0x00}, " 0"},
        {{0x00, 0x00, 0xA0, 0x82}, "-2.5"},
        {{0xAB, 0xAA, 0x2A, 0x7F}, " .3333333"},
    };
    return cases;
}

// The text of the value's bytes, from formatNumber and from the model: the
// model must agree too, or the differential tests prove nothing.
void expectText(const Bytes& bytes, const char* text) {
    const Real value = Real::fromBytes(bytes);
    EXPECT_EQ(formatNumber(value).view(), text) << "value " << value.value();
    EXPECT_EQ(reference::format(bytes), text) << "value " << value.value();
}

TEST(FormatNumber, HandWorkedValues) {
    for (const auto* table : {&handCases(), &roundingCases()}) {
        for (const Case& c : *table) expectText(c.value.toBytes(), c.text);
    }
}

TEST(FormatNumber, EndsOfTheRangeAndZeros) {
    for (const auto& [bytes, text] : byteCases()) expectText(bytes, text);
}

// The text is a value that holds its characters (at most 13): kept and
// copied, each still reads as it was made.
TEST(FormatNumber, TheTextHoldsItsCharacters) {
    std::vector<NumberText> texts;
    for (const Case& c : handCases()) texts.push_back(formatNumber(c.value));
    const std::vector<NumberText> copies = texts;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        ASSERT_LE(copies[i].view().size(), NumberText::kMaxLength);
        EXPECT_EQ(copies[i].view(), handCases()[i].text);
    }
}

struct Mismatches {
    int count = 0;
    void check(const Bytes& b, const std::string& got, const std::string& want) {
        if (got == want) return;
        if (++count <= 5) {
            ADD_FAILURE() << "bytes " << int(b[0]) << ' ' << int(b[1]) << ' ' << int(b[2]) << ' '
                          << int(b[3]) << ": got \"" << got << "\", want \"" << want << '"';
        }
    }
};

// Random bytes with the given exponent byte; both signs.
Bytes randomBytes(std::mt19937& random, int exponentByte) {
    const std::uint32_t bits = random();
    return {std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16),
            std::uint8_t(exponentByte)};
}

// formatNumber against the exact model for every exponent byte from `first`
// to `last`: the smallest and largest significand of each, and `perExponent`
// random ones. Returns how many differ (the first few are reported).
int exactModelMismatches(int first, int last, int perExponent, unsigned seed) {
    std::mt19937 random(seed);
    Mismatches mismatches;
    auto check = [&](const Bytes& b) {
        mismatches.check(b, std::string(formatNumber(Real::fromBytes(b)).view()),
                         reference::format(b));
    };
    for (int e = first; e <= last; ++e) {
        check(Bytes{0, 0, 0, std::uint8_t(e)});
        check(Bytes{0xFF, 0xFF, 0xFF, std::uint8_t(e)});
        for (int i = 0; i < perExponent; ++i) check(randomBytes(random, e));
    }
    return mismatches.count;
}

// Magnitudes from 2^−9 to below 2^28, where the exact scaling is the only
// accepted result: every exponent byte there, 8,000 values each.
TEST(FormatNumber, MatchesExactModelWhereScalingIsExact) {
    EXPECT_EQ(exactModelMismatches(120, 156, 8000, 20261222), 0);
}

// Outside that range this implementation still scales exactly. Every exponent
// byte also exercises the decimal exponent k of its binade, so a wrong k
// anywhere from 2^−128 to 2^127 shows here.
TEST(FormatNumber, MatchesExactModelAtEveryExponent) {
    EXPECT_EQ(exactModelMismatches(1, 255, 600, 77), 0);
}

// Checks of the model's second result, the scaling with 10^k held to 32
// significant bits: where 10^k fits 32 bits it must agree with exact scaling;
// outside, its error of at most 2^−32 relative moves N across a rounding
// boundary of the seven digits only rarely (about one value in three thousand
// for this rounded power; a truncating 32-bit chain differs more often, about
// one in four hundred), but not never.
TEST(FormatNumberModel, PowerHeldTo32BitsAgreesWhereExactAndRarelyDiffersOutside) {
    using reference::Scaling;
    std::mt19937 random(5);
    Mismatches inside;
    for (int e = 120; e <= 156; ++e) {
        for (int i = 0; i < 1000; ++i) {
            const Bytes b = randomBytes(random, e);
            inside.check(b, reference::format(b, Scaling::Power32), reference::format(b));
        }
    }
    EXPECT_EQ(inside.count, 0);

    int outside = 0;
    int differ = 0;
    for (int e = 1; e <= 255; ++e) {
        if (e >= 120 && e <= 156) continue;
        for (int i = 0; i < 500; ++i) {
            const Bytes b = randomBytes(random, e);
            ++outside;
            if (reference::format(b, Scaling::Power32) != reference::format(b)) ++differ;
        }
    }
    EXPECT_GT(differ, outside / 20000);
    EXPECT_LT(differ, outside / 400);
}

}  // namespace
}  // namespace lifeexp
