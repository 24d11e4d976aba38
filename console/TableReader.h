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

namespace dataLines {

inline constexpr std::uint8_t kEndOfText = 0;
inline constexpr std::uint8_t kEndOfValues = 1;
inline constexpr std::size_t kLineNumberBytes = 2;

}  // namespace dataLines

// The size of the block for the given texts.
constexpr std::size_t encodedSize(std::span<const std::string_view> texts) {
    std::size_t size = dataLines::kLineNumberBytes + 1;  // the end mark
    for (std::string_view text : texts) size += dataLines::kLineNumberBytes + text.size() + 1;
    return size;
}

// Writes the block for the given texts, numbered from firstLineNumber on, into
// `block`, which holds encodedSize(texts) bytes. A constant expression for
// texts known at compile time, so that a built-in table needs no work at run
// time to be read.
constexpr void encodeDataLinesInto(std::span<const std::string_view> texts, int firstLineNumber,
                                   std::span<std::uint8_t> block) {
    std::size_t at = 0;
    const auto putLineNumber = [&](unsigned number) {
        block[at++] = static_cast<std::uint8_t>(number & 0xFF);
        block[at++] = static_cast<std::uint8_t>((number >> 8) & 0xFF);
    };
    unsigned number = static_cast<unsigned>(firstLineNumber);
    for (std::string_view text : texts) {
        putLineNumber(number++);
        for (char c : text) block[at++] = static_cast<std::uint8_t>(c);
        block[at++] = dataLines::kEndOfText;
    }
    putLineNumber(0xFFFF);
    block[at] = dataLines::kEndOfValues;
}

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
    // The block as characters, not owned; it outlives the reader.
    const char* next_;  // where the next value is looked for
    const char* end_;
};

}  // namespace lifeexp
