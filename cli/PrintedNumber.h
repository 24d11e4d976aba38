// Numbers as the program prints them, for the report and the summary; and
// exact differences of printed numbers: the change from " 71.8" to " 73.3"
// is "1.5", never the 1.500008 that the difference of the two nearest Reals
// would print.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "real/Real.h"

namespace lifeexp {

// formatNumber's text without its leading blank: "71.8", "-.5", "1E+07".
std::string printedNumber(Real value);

// A change as a signed number: "+2", "-.5", "-3", "0" (every zero).
std::string signedNumber(Real change);

// `after` − `before`, both in the program's number form (" 71.8", "-.5",
// "-1.234931E+07"), rounded to seven significant digits and written in that
// form again without its leading blank ("1.5", "-8", "0"). Nothing when
// either is not such a number.
std::optional<std::string> printedDifference(std::string_view after, std::string_view before);

}  // namespace lifeexp
