// The blank and the tab stops of the screen, and the blanks that reading
// passes over: one definition for the row model, the line entry, the displays
// and the readers of numbers, items and data lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lifeexp {

// The glyph of an empty cell, and of a blank printed or typed.
inline constexpr std::uint8_t kBlank = 32;

// Tab stops every 8 columns: a tab printed in a text, and the Tab key.
inline constexpr int kTabStop = 8;

// The blanks of reading: the blank (32), the tab (9) and the line feed (10).
constexpr bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The first position from `position` on that is not a blank.
constexpr std::size_t skipBlanks(std::string_view text, std::size_t position) {
    while (position < text.size() && isBlank(static_cast<unsigned char>(text[position])))
        ++position;
    return position;
}

}  // namespace lifeexp
