// The conversion of decimal (and &H / &O) text to a Real, shared by answer
// entry and the table's data lines.
#pragma once

#include <cstddef>
#include <string_view>

#include "real/Real.h"

namespace lifeexp {

// `end` lies just behind the last character that belongs to the number (blanks
// behind it not included), or at the starting position when none does.
// `overflow` is set for a value beyond the Real range, a decimal exponent above
// 38, or &H / &O digits above 65535; the value is then zero.
struct ParsedNumber {
    Real value;
    std::size_t end = 0;
    bool overflow = false;
};

// Reads one number that begins at `position` (at most text.size()). The text
// ends at the end of the view or at a byte 0, whichever comes first. Blanks
// (32, 9, 10) are skipped anywhere inside the number. Never fails on other
// characters: whatever does not belong to the number is left for the caller.
ParsedNumber parseNumber(std::string_view text, std::size_t position);

}  // namespace lifeexp
