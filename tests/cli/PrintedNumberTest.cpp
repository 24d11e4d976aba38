// Exact differences of printed numbers: where the difference of the two
// Reals would print other digits, at the ends of the range, across a wide gap
// of exponents, at the seventh digit's rounding, and texts that are no
// printed number.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "cli/PrintedNumber.h"
#include "console/ParseNumber.h"

namespace lifeexp {
namespace {

struct Case {
    const char* after;
    const char* before;
    std::optional<std::string> difference;
};

TEST(PrintedNumber, DifferencesAreExactToSevenDigits) {
    const Case cases[] = {
        {" 73.3", " 71.8", "1.5"},
        {" 71.9", " 71.8", ".1"},  // the Reals' difference prints .0999985
        {" 65.9", " 71.9", "-6"},
        {" 79.1", " 79.1", "0"},
        {"-.5", " .5", "-1"},
        {" 1234567", "-.5", "1234568"},   // 1234567.5: the half goes away from zero
        {"-1234567", " .5", "-1234568"},  // and so for a negative one
        {" 9999999", "-.5", "1E+07"},     // the carry into an eighth digit
        {"-1.234931E+07", "-3630.401", "-1.234568E+07"},
        {" .0000001", " 1E-08", "9E-08"},
        {" 1E+38", " 1", "1E+38"},  // exponents 38 apart: the smaller cannot show
        {" 1", " 1E+38", "-1E+38"},
        {" 1E+20", " 1E-20", "1E+20"},
        {" 1.701412E+38", " 1.701412E+38", "0"},
        {" 1.701412E+38", "-1.701412E+38", "3.402824E+38"},  // beyond the largest Real
        {" 2.938736E-39", " 2.938737E-39", "-1E-45"},
        {"71.8", " 1", std::nullopt},   // no sign character
        {" 1E+7", " 1", std::nullopt},  // a one-digit exponent
        {" 1..5", " 1", std::nullopt},
        {" ", " 1", std::nullopt},
        {" 1x", " 1", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printedDifference(c.after, c.before), c.difference)
            << "[" << c.after << "] - [" << c.before << "]";
    }
}

// coefficient × 10^-places in the fixed form: no 0 before the point, no
// trailing zeros after it.
std::string fixedForm(long coefficient, int places) {
    std::string digits = std::to_string(coefficient);
    if (static_cast<int>(digits.size()) <= places) {
        digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(), '0');
    }
    std::string text = digits.substr(0, digits.size() - static_cast<std::size_t>(places));
    std::string fraction = digits.substr(digits.size() - static_cast<std::size_t>(places));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (text == "0" && !fraction.empty()) text.clear();
    return fraction.empty() ? text : text + "." + fraction;
}

TEST(PrintedNumber, SevenDigitsComeBackAsTheyWere) {
    // Every decimal of up to seven digits at every magnitude of the fixed
    // form: the nearest Real would print some of them with another seventh
    // digit (8875.98 as 8875.981).
    for (long coefficient = 1; coefficient < 10'000'000; coefficient += 9973) {
        for (int places = 0; places <= 7; ++places) {
            const std::string text = fixedForm(coefficient, places);
            EXPECT_EQ(printedDifference(" " + text, " 0"), text);
            EXPECT_EQ(printedDifference(" 0", " " + text), "-" + text);
        }
    }
}

TEST(PrintedNumber, PrintedNumberDropsTheLeadingBlank) {
    EXPECT_EQ(printedNumber(parseNumber("72.3", 0).value), "72.3");
    EXPECT_EQ(printedNumber(real(-.5)), "-.5");
    EXPECT_EQ(printedNumber(real(0)), "0");
    EXPECT_EQ(printedNumber(real(1e7)), "1E+07");
}

// A change has its sign either way; a zero has none, whichever zero it is
// (3 times a count of 0, negated, is a negative zero).
TEST(PrintedNumber, SignedNumberSignsEveryChangeButZero) {
    EXPECT_EQ(signedNumber(real(2)), "+2");
    EXPECT_EQ(signedNumber(real(1.5)), "+1.5");
    EXPECT_EQ(signedNumber(real(-.5)), "-.5");
    EXPECT_EQ(signedNumber(real(-3)), "-3");
    EXPECT_EQ(signedNumber(real(1e7)), "+1E+07");
    EXPECT_EQ(signedNumber(real(0)), "0");
    EXPECT_EQ(signedNumber(-(real(0) * real(3))), "0");
    EXPECT_EQ(signedNumber(parseNumber("-7.5", 0).value), "-7.5");
}

}  // namespace
}  // namespace lifeexp
