// The table's data lines: a block of records (line number, 16 bits low byte
// first; the text; a byte 0), closed by the line number 65535 and a byte 1.
// nextTableValue reads the values one at a time from the front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "real/Real.h"

namespace lifeexp {

// The block for the given texts, numbered from firstLineNumber on.
std::vector<std::uint8_t> encodeDataLines(std::span<const std::string_view> texts,
                                          int firstLineNumber);

class TableReader {
public:
    explicit TableReader(std::span<const std::uint8_t> block);

    // The next value, read with parseNumber. Run-time stops: "Out of DATA" past the last value,
    // "Overflow" for a value beyond the largest Real, "Syntax error" for a
    // value followed by anything but a comma or the end of its record.
    Real nextTableValue();

private:
    std::string_view textFrom(std::size_t position) const;

    std::span<const std::uint8_t> block_;  // not owned; outlives the reader
    std::size_t position_ = 0;
    bool started_ = false;
};

}  // namespace lifeexp
