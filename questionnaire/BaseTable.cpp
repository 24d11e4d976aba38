#include "questionnaire/BaseTable.h"

#include "console/TableReader.h"

namespace lifeexp {

// Ten values a line; the sixth line holds the men's value for 70 and then the
// women's values from 20 on.
constexpr std::array<std::string_view, 11> kBaseTableLines = {
    " 69.9, 70, 70.1, 70.2, 70.3, 70.4, 70.5, 70.6, 70.7, 70.8",
    " 70.9, 70.9, 71, 71.1, 71.2, 71.3, 71.4, 71.5, 71.6, 71.7",
    " 71.8, 71.9, 72, 72.2, 72.3, 72.5, 72.6, 72.8, 73, 73.2",
    " 73.4, 73.6, 73.8, 74.1, 74.3, 74.6, 74.9, 75.2, 75.5, 75.8",
    " 76.2, 76.5, 76.9, 77.3, 77.7, 78.1, 78.6, 79, 79.5, 79.9",
    " 80.4, 77, 77, 77.1, 77.1, 77.2, 77.2, 77.3, 77.3, 77.4",
    " 77.4, 77.5, 77.5, 77.5, 77.6, 77.6, 77.7, 77.8, 77.8, 77.9",
    " 78, 78, 78.1, 78.2, 78.3, 78.4, 78.5, 78.6, 78.7, 78.9",
    " 79, 79.1, 79.3, 79.4, 79.6, 79.7, 79.9, 80.1, 80.3, 80.5",
    " 80.7, 80.9, 81.2, 81.4, 81.6, 81.9, 82.2, 82.4, 82.7, 83",
    " 83.3, 83.6",
};

namespace {

// Encoded by the compiler: a run reads the block straight from the program's
// constant data.
constexpr auto kBlock = [] {
    std::array<std::uint8_t, encodedSize(kBaseTableLines)> block{};
    encodeDataLinesInto(kBaseTableLines, kFirstBaseTableLine, block);
    return block;
}();

}  // namespace

std::span<const std::uint8_t> baseTableBlock() { return kBlock; }

BaseTable loadBaseTable() {
    TableReader reader(kBlock);
    BaseTable table;
    for (Real& value : table) value = reader.nextTableValue();
    return table;
}

}  // namespace lifeexp
