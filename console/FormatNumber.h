// The one text form of a Real on the screen: a blank or "-", then at most
// seven significant digits in fixed form (no 0 before the point) or in
// exponent form with a two-digit exponent, such as " 72.3", "-.5", " 1E+07".
#pragma once

#include <cstddef>
#include <string>

#include "real/Real.h"

namespace lifeexp {

// The longest text formatNumber produces ("-1.234568E+07").
inline constexpr std::size_t kMaxNumberText = 13;

// Writes the text into `out` (room for kMaxNumberText characters) and returns
// its length. No terminating 0.
std::size_t formatNumber(Real value, char* out);

std::string formatNumber(Real value);

}  // namespace lifeexp
