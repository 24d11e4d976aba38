// The base expectancy table: 102 values in years, elements 0 to 50 for men
// aged 20 to 70 (element age − 20), 51 to 101 for women aged 20 to 70
// (element age + 31). The values are held as the text of eleven data lines,
// numbered 481 to 491, and read from them once per run.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "real/Real.h"

namespace lifeexp {

constexpr int kBaseTableSize = 102;
constexpr int kLastManElement = 50;     // a man of 70
constexpr int kLastWomanElement = 101;  // a woman of 70

using BaseTable = std::array<Real, kBaseTableSize>;

// The texts of the eleven data lines, in element order.
extern const std::array<std::string_view, 11> kBaseTableLines;
constexpr int kFirstBaseTableLine = 481;

// The block of the data lines (as encodeDataLines makes it), built at compile
// time.
std::span<const std::uint8_t> baseTableBlock();

// All 102 values, read in order from the data lines' block.
BaseTable loadBaseTable();

}  // namespace lifeexp
