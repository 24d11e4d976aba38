#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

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

}  // namespace
}  // namespace lifeexp
