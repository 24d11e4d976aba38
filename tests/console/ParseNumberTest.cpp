#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "console/FormatNumber.h"
#include "console/ParseNumber.h"
#include "support/ReadingModel.h"

namespace lifeexp {
namespace {

long caseCount() {
    if (const char* text = std::getenv("LIFEEXP_PARSE_CASES")) return std::atol(text);
    return 100'000;
}

::testing::AssertionResult matches(std::string_view text, std::size_t position,
                                   const reference::Expected& want) {
    const ParsedNumber got = parseNumber(text, position);
    if (got.overflow != want.reading.overflow || got.end != want.end ||
        (!got.overflow && got.value.value() != want.reading.value)) {
        return ::testing::AssertionFailure()
               << "\"" << text << "\": got " << got.value.value() << " end " << got.end
               << (got.overflow ? " overflow" : "") << ", expected " << want.reading.value
               << " end " << want.end << (want.reading.overflow ? " overflow" : "");
    }
    return ::testing::AssertionSuccess();
}

double nearest(bool negative, std::uint64_t digits, int exponent) {
    return reference::nearestReal(negative, digits, exponent).value;
}

// What answers read as: the value, where the reading stops, and overflow.
struct Case {
    const char* text;
    double value;
    std::size_t end;
    bool overflow = false;
};

TEST(ParseNumber, AnswerForms) {
    const Case cases[] = {
        {"", 0, 0},
        {"   ", 0, 0},
        {"42", 42, 2},
        {"  42  ", 42, 4},
        {"abc", 0, 0},
        {"12abc", 12, 2},
        {"35 years", 35, 2},
        {"1,2", 1, 1},
        {"3,", 3, 1},
        {"1.2.3", nearest(false, 12, -1), 3},
        {"5#E3", 5, 2},
        {"--5", 0, 1},
        {"+-5", 0, 1},
        {"+5", 5, 2},
        {"-3.5", -3.5, 4},
        {".5", 0.5, 2},
        {"5.", 5, 2},
        {"1 2 3", 123, 5},
        {"- 5", -5, 3},
        {"1 E 3", 1000, 5},
        {"1e3", 1000, 3},
        {"12d5", 1200000, 4},
        {"1.5e3", 1500, 5},
        {"2.5E-3", nearest(false, 25, -4), 6},
        {"12e", 12, 3},
        {"1E-", 1, 3},
        {"1.5E", 1.5, 4},
        {"E", 0, 1},
        {"D", 0, 1},
        {".", 0, 1},
        {"-", 0, 1},
        {"+", 0, 1},
        {"%", 0, 1},
        {"&", 0, 1},
        {"5%", 5, 2},
        {"5#", 5, 2},
        {"5!", 5, 2},
        {"1E+40", 0, 5, true},
        {"2E38", 0, 4, true},
        {"1E39", 0, 4, true},
        {"0E39", 0, 4, true},
        {"10E38", 0, 5, true},  // 10 × 10^38 lies beyond the largest Real
        {"1E38", nearest(false, 1, 38), 4},
        {"0.1E39", nearest(false, 1, 38), 6},
        {"1E-39", 0, 5},
        {"0E-40", 0, 5},
        {"1E-60", 0, 5},
        {"1E99999", 0, 7, true},
        {"1E-99999", 0, 8},
        {"16777215", 16777215, 8},
        {"16777217", 16777216, 8},
        {"123456789", 123456792, 9},
        {"99999999999999999999", nearest(false, 1, 20), 20},
        {"69.9", 69.90000152587890625, 4},
        {"-0", 0, 2},
        {"&H1F", 31, 4},
        {"&h1f", 31, 4},
        {"&H 1 F", 31, 6},
        {"&O17", 15, 4},
        {"&17", 15, 3},
        {"&HFFFF", -1, 6},
        {"&H8000", -32768, 6},
        {"&H7FFF", 32767, 6},
        {"&O17E2", 1500, 6},
        // Blanks and the optional end behind the digits of both forms.
        {"&H 1 F %", 31, 8},
        {"& 17 !", 15, 6},
        {"&O17 E -1", 1.5, 9},
        {"&O100000 D1", -327680, 11},  // the sign of the 16 bits, applied after the exponent
        {"&h8000 d1", 0, 8, true},     // D and E are hexadecimal digits: 8000D
        {"&HFFFF%", -1, 7},
        // A sign after "&" is no digit: the number ends before it.
        {"&-5", 0, 1},
        {"&H-1", 0, 2},
        {"2 . 5 E - 3", nearest(false, 25, -4), 11},
        {"12D-1", nearest(false, 12, -1), 5},
        // Zeros behind the point count too: e = -17 - 39 is below -55, so 0.
        {"5.00000000000000000E-39", 0, 23},
        {"&H10000", 0, 7, true},
        {"&O200000", 0, 8, true},
        {"-&H10", 0, 1},
        {"&HG", 0, 2},
        {"&O8", 0, 2},
    };
    for (const Case& c : cases) {
        const ParsedNumber got = parseNumber(c.text, 0);
        EXPECT_EQ(got.overflow, c.overflow) << c.text;
        EXPECT_EQ(got.end, c.end) << c.text;
        if (!c.overflow) {
            EXPECT_EQ(got.value.value(), c.value) << c.text;
        }
        // The model reads every one of them the same way.
        EXPECT_TRUE(matches(c.text, 0, reference::read(c.text, 0))) << "model disagrees";
    }
}

TEST(ParseNumber, ReadsFromThePositionUpToTheEndMark) {
    const std::string withMark(
        "12\0"
        "34",
        5);
    EXPECT_EQ(parseNumber(withMark, 0).value.value(), 12);
    EXPECT_EQ(parseNumber(withMark, 0).end, 2u);
    const std::string blanksThenMark(
        "7  \0"
        "9",
        5);
    EXPECT_EQ(parseNumber(blanksThenMark, 0).value.value(), 7);
    EXPECT_EQ(parseNumber(blanksThenMark, 0).end, 1u);
    EXPECT_EQ(parseNumber("x 42", 1).value.value(), 42);
    EXPECT_EQ(parseNumber("x 42", 1).end, 4u);
    EXPECT_EQ(parseNumber("42", 2).end, 2u);  // nothing left: zero, and the end where it began
    EXPECT_EQ(parseNumber(std::string_view("5E3", 2), 0).value.value(), 5);  // the view's end
}

// The dropped-digit rules: at most 20 digits are taken, later ones before the
// point scale by ten, and a dropped digit that is not 0 sets the lowest bit.
TEST(ParseNumber, LongDigitStringsFollowTheModel) {
    const char* texts[] = {
        "18446744073709551615",
        "1844505522384928768",   // the cap itself
        "18445055223849287680",  // one digit dropped, a 0
        "18445055223849287681",  // one digit dropped, not 0: the sticky bit
        "1234567890123456789012345",
        "1234567890123456789.012345",
        "0.000000000000000000000000001234567890123456789",
        "1"
        "0000000000000000000000000000000000000000"
        "E-40",
        "3.4028236692093846346E38",
        "1.7014118346046923173E38",  // just above the largest Real
        "1.7014117331926442990E38",  // the largest Real, to 20 digits
        "2.9387358770557187699E-39",
        "2.9387357E-39",
        "1.4693679E-39",
        "16777216.5",
        "33554433",
        "33554435",
        // The Overflow boundary: the midpoint below 2^127 and its neighbours,
        // short form, long form, and 39 digits whose 56-bit roundings reach it.
        "17014118E31",
        "17014117E31",
        "1.7014117838E38",
        "1.7014117839E38",
        "170141178389866830818769697729071284223",
        "170141178389866830818769697729071284224",
        // Divisors beyond the Real range (e from -55 to -39), near 2^-128.
        "29387358E-46",
        "29387359E-46",
        "29387358770557188E-55",
        "29387358770557187E-55",
        "1E-55",
        "16777216E-55",
        "5.0000000000000000E-39",  // e = -16 - 39 = -55, still read
        // More than 20 digits before and after the point.
        "123456789012345678901234.5E-24",
        "0.000000000000000000001234567890123456789012345E21",
        "98765432109876543210987.65432109876543210D-3",
    };
    for (const char* t : texts) EXPECT_TRUE(matches(t, 0, reference::read(t, 0)));

    // Worked by hand. 72057606922829823 = (2^23 + 1) × 2^33 + 2^32 − 1 has 57
    // bits: its 56-bit rounding is a tie that goes up to the even
    // (2^23 + 1) × 2^32 + 2^31, itself a 24-bit tie that goes up to 2^23 + 2.
    EXPECT_EQ(parseNumber("72057606922829823", 0).value.value(), 72057611217797120.0);
    // 1924145417327476752 = (14000000 × 2^32 + 2^31) × 32 + 16: a 56-bit tie
    // kept even, then a 24-bit tie kept even, 14000000 × 2^37. One more
    // digit behind the point, dropped but not 0, breaks the first tie upwards,
    // and the second rounding then goes up to 14000001 × 2^37.
    EXPECT_EQ(parseNumber("1924145417327476752", 0).value.value(), 1924145348608000000.0);
    EXPECT_EQ(parseNumber("1924145417327476752.1", 0).value.value(), 1924145486046953472.0);
    EXPECT_EQ(parseNumber("1924145417327476752.0", 0).value.value(), 1924145348608000000.0);
    EXPECT_EQ(parseNumber("1"
                          "0000000000000000000000000000000000000000"
                          "E-40",
                          0)
                  .value.value(),
              1);
}

// Quotients that lie just above a tie: only the remainder of the division
// tells them from one (found by a search over 7-digit dividends).
TEST(ParseNumber, NearTiesOfTheDivision) {
    EXPECT_EQ(parseNumber("0.0009029629", 0).value.value(), nearest(false, 9029629, -10));
    EXPECT_EQ(parseNumber("0.0009516266", 0).value.value(), nearest(false, 9516266, -10));
    for (const char* t : {"9637029E-13", "5465587E-13", "190945E-20", "1607175E-20"}) {
        EXPECT_TRUE(matches(t, 0, reference::read(t, 0)));
    }
}

// Every short-form quotient N / 10^k (N below 2^24, k from 1 to 55) is the
// Real division of N by 10^k rounded to 24 bits: a double quotient rounded
// once more, as the arithmetic's own division does it.
TEST(ParseNumber, ShortQuotientsAreTheRealDivision) {
    std::mt19937_64 rng(13);
    const long perPower = std::max(1L, caseCount() / 4);
    for (int k = 1; k <= 55; ++k) {
        const reference::Rounded p = reference::roundRatio(reference::BigUnsigned::powerOfTen(k),
                                                           reference::BigUnsigned(1), 0, 24);
        const double divisor = std::ldexp(double(p.significand), int(p.exponent));
        for (long i = 0; i < perPower; ++i) {
            const std::uint32_t n = 1 + std::uint32_t(rng() % 16777215);
            const std::string text = std::to_string(n) + "E-" + std::to_string(k);
            const RealResult want = roundToReal(double(n) / divisor);
            const ParsedNumber got = parseNumber(text, 0);
            ASSERT_FALSE(got.overflow) << text;
            ASSERT_EQ(got.value.value(), want.value.value()) << text;
        }
    }
}

// The exponent stops growing at 32767, but the count of digits behind the
// point is exact, so long texts still come out right.
TEST(ParseNumber, ExponentCapAndLongFractions) {
    const std::string tenToTheTen = "." + std::string(3299, '0') + "1E3310";
    EXPECT_EQ(parseNumber(tenToTheTen, 0).value.value(), 1e10);
    EXPECT_EQ(parseNumber(tenToTheTen, 0).end, tenToTheTen.size());
    const std::string capped = "." + std::string(32800, '0') + "1E32800";
    EXPECT_NEAR(parseNumber(capped, 0).value.value() / 1e-34, 1, 1e-6);  // e = −32801 + 32767
    const std::string cappedToZero = "." + std::string(32900, '0') + "1E32900";
    EXPECT_TRUE(parseNumber(cappedToZero, 0).value.isZero());  // e = −32901 + 32767
    const std::string cappedHigh = std::string(40000, '1') + "E-40000";
    EXPECT_TRUE(parseNumber(cappedHigh, 0).overflow);  // e = 39980 − 32767
    for (const std::string& t : {tenToTheTen, capped, cappedToZero, cappedHigh}) {
        EXPECT_TRUE(matches(t, 0, reference::read(t, 0)));
    }
}

TEST(ParseNumber, ShortDecimalsReadAsTheNearestReal) {
    // Up to seven digits and up to ten behind the point, no exponent: the
    // Real nearest to the decimal value.
    std::mt19937_64 rng(11);
    const long n = caseCount();
    for (long i = 0; i < n; ++i) {
        const int digitCount = 1 + int(rng() % 7);
        std::string digits;
        for (int k = 0; k < digitCount; ++k) digits.push_back(char('0' + rng() % 10));
        const int afterPoint = int(rng() % (digitCount + 4));  // may add leading zeros
        std::string text = (rng() % 2) ? "-" : "";
        std::string body = digits;
        if (afterPoint > 10) continue;
        while (int(body.size()) < afterPoint) body.insert(body.begin(), '0');
        body.insert(body.end() - afterPoint, '.');
        text += body;
        const std::uint64_t value = std::stoull(digits);
        const double want = nearest(text[0] == '-', value, -afterPoint);
        const ParsedNumber got = parseNumber(text, 0);
        ASSERT_FALSE(got.overflow) << text;
        ASSERT_EQ(got.value.value(), want) << text;
        ASSERT_EQ(got.end, text.size()) << text;
    }
}

// Random texts in every form, with blanks, exponents and junk behind them,
// against the model.
TEST(ParseNumber, RandomTextsFollowTheModel) {
    std::mt19937_64 rng(12);
    const auto pick = [&](const char* set) {
        const std::string_view s(set);
        return s[rng() % s.size()];
    };
    const long n = caseCount();
    for (long i = 0; i < n; ++i) {
        std::string text;
        const auto maybeBlank = [&] {
            if (rng() % 8 == 0) text.push_back(pick(" \t\n"));
        };
        maybeBlank();
        if (rng() % 16 == 0) {
            text.push_back('&');
            if (rng() % 2) text.push_back(pick("HhOo"));
            for (int k = int(rng() % 7); k > 0; --k) {
                maybeBlank();
                text.push_back(pick("0123456789ABCDEFabcdef"));
            }
        } else {
            if (rng() % 4 == 0) text.push_back(pick("+-"));
            const int digitCount = (rng() % 8 == 0) ? int(rng() % 26) : 1 + int(rng() % 7);
            const int point = int(rng() % (digitCount + 2));
            for (int k = 0; k < digitCount; ++k) {
                if (k == point) text.push_back('.');
                maybeBlank();
                text.push_back(char('0' + rng() % 10));
            }
        }
        switch (rng() % 6) {
            case 0:
            case 1: {
                text.push_back(pick("EeDd"));
                if (rng() % 2) text.push_back(pick("+-"));
                const int e = int(rng() % 60);
                if (rng() % 8) text += std::to_string(e);
                break;
            }
            case 2:
                text.push_back(pick("%#!.,x"));
                break;
            default:
                break;
        }
        maybeBlank();
        if (rng() % 4 == 0) text.push_back(pick("0123456789.,Ee-"));
        ASSERT_TRUE(matches(text, 0, reference::read(text, 0)));
    }
}

// The table's values must read as the Real nearest to each decimal text; the
// worked sums of the arithmetic land on the same Reals as their texts.
TEST(ParseNumber, AgreesWithTheArithmetic) {
    const Real sum = parseNumber("69.9", 0).value + parseNumber("1.5", 0).value;
    EXPECT_EQ(sum, parseNumber("71.4", 0).value);
    EXPECT_EQ(sum.toBytes(), (std::array<std::uint8_t, 4>{0xCD, 0xCC, 0x0E, 0x87}));
    const Real difference = parseNumber("69.9", 0).value - real(33) / real(10);
    EXPECT_EQ(difference, parseNumber("66.6", 0).value);
    EXPECT_EQ(real(33) / real(10), parseNumber("3.3", 0).value);
    const ParsedNumber tiny = parseNumber("5E-39", 0);
    EXPECT_FALSE(tiny.overflow);
    EXPECT_NEAR(tiny.value.value() / 5e-39, 1.0, 1e-6);
}

// ---------------------------------------------------------------------------
// Cases built where random texts never land: the boundary between the short
// and the long form, near-ties of the long form's roundings, 56 bits decided
// below the cut to 53, and the digit cap at the exponent's cut-off. Each family
// is generated here and checked against the model, and each also counts the
// members that a simpler reading would get wrong, so that it keeps its point.

// Worked members of each family. Their values are the model's; the comments
// say what decides them.
struct BuiltCase {
    const char* text;
    double value;
};

const BuiltCase kBuiltCases[] = {
    // Digits of exactly 2^24 take the long form; the short form, 2^24 times
    // 10^e rounded to 24 bits, would give the neighbour.
    {"16777216E-28", 0x1.fb0f6cp-70},
    {"16777216E-44", 0x1.c8b822p-123},
    {"-16777216E-39", -0x1.5c72fcp-106},
    // Within a part in 2^57 of a midpoint between two Reals: the 56-bit
    // roundings of the digits and of the product decide.
    {"1280257955890269260E19", 0x1.3435fcp+123},
    {"44895570264733801E13", 0x1.6aa9dep+98},
    // 2^55 + 2^31 + 2: the cut to 53 bits leaves a tie, and the 2 folded
    // into the lowest bit breaks it upwards.
    {"36028799166447618", 36028801313931264},
    // The cap and one more digit, which is dropped: before the point it
    // raises the exponent to −55, behind it it leaves it there; either way
    // the number is read, not cut to zero.
    {"18445055223849287680E-56", 0x1.f61f46p-123},
    {".18445055223849287680E-36", 0x1.f61f46p-123},
};

TEST(ParseNumberBuilt, WorkedMembers) {
    for (const BuiltCase& c : kBuiltCases) {
        const ParsedNumber got = parseNumber(c.text, 0);
        EXPECT_FALSE(got.overflow) << c.text;
        EXPECT_EQ(got.value.value(), c.value) << c.text;
        EXPECT_TRUE(matches(c.text, 0, reference::read(c.text, 0))) << "model disagrees";
    }
}

std::string withExponent(const std::string& digits, int exponent) {
    return digits + "E" + std::to_string(exponent);
}

// Odd 25-bit M: M × 2^s lies halfway between two neighbouring Reals. Both
// ends of the range and a spread between them.
std::vector<std::uint32_t> midpoints() {
    std::vector<std::uint32_t> m = {(1u << 24) + 1, (1u << 25) - 1};
    for (std::uint32_t i = 1; i <= 14; ++i)
        m.push_back((1u << 24) + 1 + 2 * ((i * 2654435761u) >> 9));
    return m;
}

// round(numerator / denominator) for a quotient from 1 to below 2^63: the
// model's rounding to as many bits as the quotient's whole part has.
std::uint64_t roundedQuotient(const reference::BigUnsigned& numerator,
                              const reference::BigUnsigned& denominator) {
    int bits = std::max(1, numerator.bitLength() - denominator.bitLength());
    for (;;) {
        const reference::Rounded r = reference::roundRatio(numerator, denominator, 0, bits);
        if (r.exponentBeforeRounding == 0) return r.significand << r.exponent;
        bits += r.exponentBeforeRounding > 0 ? 1 : -1;
    }
}

// Digits of exactly 2^24 are the first to take the long form. Where 10^e is
// inexact at 24 bits (|e| > 10) the two forms may read differently; the short
// form of 2^24 × 10^e would read as twice that of 2^23 × 10^e, which tells
// the exponents where only the long form is right (e = −44, −39, −28, …).
TEST(ParseNumberBuilt, TwoToThe24TakesTheLongForm) {
    int decidedByTheForm = 0;
    for (int e = -55; e <= 38; ++e) {
        if (e >= -10 && e <= 10) continue;
        for (const char* digits : {"16777215", "16777216", "-16777216", "16777217"}) {
            const std::string text = withExponent(digits, e);
            EXPECT_TRUE(matches(text, 0, reference::read(text, 0)));
        }
        const reference::Reading longForm = reference::valueOf(false, 1u << 24, e);
        const reference::Reading shortForm = reference::valueOf(false, 1u << 23, e);
        if (!longForm.overflow && shortForm.value != 0 && longForm.value != 2 * shortForm.value)
            ++decidedByTheForm;
    }
    EXPECT_GE(decidedByTheForm, 8);
}

// Near-ties of the long form: D × 10^e as close as whole digits D get to a
// midpoint M × 2^s between two Reals (D = round(M × 2^s / 10^e), and its
// neighbours), for e from 11 to 24, where 10^e is exact at 56 bits but not at
// 24, so that the 56-bit roundings of D and of the product decide; and the
// same for e from −24 to −11, where the division's remainder does. D runs
// from 2^24 to 18 digits, all of them taken.
TEST(ParseNumberBuilt, NearTiesOfTheLongForm) {
    using reference::BigUnsigned;
    int checked = 0;
    int notTheNearest = 0;
    for (int e = -24; e <= 24; ++e) {
        if (e > -11 && e < 11) continue;
        const BigUnsigned power = BigUnsigned::powerOfTen(e < 0 ? -e : e);
        for (const std::uint32_t m : midpoints()) {
            for (int s = -130; s <= 140; ++s) {
                BigUnsigned numerator(m);
                BigUnsigned denominator(1);
                if (s >= 0) numerator <<= s;
                if (s < 0) denominator <<= -s;
                if (e > 0) denominator = denominator * power;
                if (e < 0) numerator = numerator * power;
                const int width = numerator.bitLength() - denominator.bitLength();
                if (width < 24 || width > 61) continue;
                const std::uint64_t d = roundedQuotient(numerator, denominator);
                if (d <= (1u << 24) || d >= 1'000'000'000'000'000'000u) continue;
                for (const std::uint64_t digits : {d - 1, d, d + 1}) {
                    const std::string text = withExponent(std::to_string(digits), e);
                    const reference::Expected want = reference::read(text, 0);
                    ASSERT_TRUE(matches(text, 0, want));
                    ++checked;
                    if (!want.reading.overflow && want.reading.value != nearest(false, digits, e))
                        ++notTheNearest;
                }
            }
        }
    }
    EXPECT_GT(checked, 10'000);
    EXPECT_GT(notTheNearest, 1'000);
}

// The long form hands 56 bits to Real::fromScaled, which cuts them to 53 with
// the bits cut off folded into the lowest. Digits whose 56 bits are a
// midpoint between two Reals, then 28 zeros, then three bits: those three
// alone decide between the tie (kept even) and the upper neighbour. Shifted
// up by up to 4 bits, the digits keep the same 56.
TEST(ParseNumberBuilt, BitsBelowTheCutTo53Decide) {
    int decidedBelowTheCut = 0;
    for (const std::uint32_t m : midpoints()) {
        for (int shift = 0; shift <= 4; ++shift) {
            const std::uint64_t tie = std::uint64_t(m) << (31 + shift);
            const double tieValue = parseNumber(std::to_string(tie), 0).value.value();
            for (std::uint64_t low = 0; low < 8; ++low) {
                const std::string text = std::to_string(tie | (low << shift));
                const reference::Expected want = reference::read(text, 0);
                ASSERT_TRUE(matches(text, 0, want));
                if (want.reading.value != tieValue) ++decidedBelowTheCut;
            }
        }
    }
    EXPECT_GT(decidedBelowTheCut, 0);
}

// The digit cap: from 1844505522384928768 on, further digits are dropped, and
// before the point each raises the exponent by one. The cap and one more
// digit, the point anywhere, and the exponent written so that the number is
// the cap × 10^−56, 10^−55 or 10^−54: at the cut-off −55 still reads and −56
// is zero, so a miscount by one shows. One less than the cap takes the extra
// digit, which puts the same texts one lower.
TEST(ParseNumberBuilt, TheDigitCapAtTheExponentCutOff) {
    const std::string cap = "1844505522384928768";
    for (const int target : {-56, -55, -54}) {
        const ParsedNumber capAlone = parseNumber(withExponent(cap, target), 0);
        EXPECT_EQ(capAlone.value.isZero(), target < -55);
        for (char last = '0'; last <= '9'; ++last) {
            for (std::size_t point = 0; point <= cap.size() + 1; ++point) {
                // The cap's digits behind the point count down; the extra one
                // counts up when it is in front of the point.
                const int behind = static_cast<int>(cap.size()) - static_cast<int>(point);
                const int written = point > cap.size() ? target - 1 : target + behind;
                for (const std::string& digits : {cap, std::string("1844505522384928767")}) {
                    std::string text = digits + last;
                    text.insert(point, ".");
                    text = withExponent(text, written);
                    ASSERT_TRUE(matches(text, 0, reference::read(text, 0)));
                    if (digits == cap) {
                        EXPECT_EQ(parseNumber(text, 0).value, capAlone.value) << text;
                    }
                }
            }
        }
    }
    EXPECT_EQ(formatNumber(parseNumber("18445055223849287680E-56", 0).value).view(),
              " 1.844506E-37");
}

}  // namespace
}  // namespace lifeexp
