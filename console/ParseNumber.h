// The conversion of decimal (and &H / &O) text to a Real, shared by answer
// entry and the table's data lines.
#pragma once

#include <cstddef>
#include <string_view>

#include "real/Real.h"

namespace lifeexp {

struct ParsedNumber {
    Real value;           // zero when overflow is set
    std::size_t end = 0;  // just behind the last character that belongs to the number
    bool overflow = false;
};

// Reads one number that begins at `position`. The text ends at the end of the
// view or at a byte 0, whichever comes first. Blanks (32, 9, 10) are skipped
// anywhere inside the number. Never fails on other characters: whatever does
// not belong to the number is left for the caller.
ParsedNumber parseNumber(std::string_view text, std::size_t position);

}  // namespace lifeexp
