#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/FormatNumber.h"
#include "console/ParseNumber.h"
#include "console/TableReader.h"
#include "questionnaire/BaseTable.h"
#include "stop/RunStop.h"
#include "support/ReadingModel.h"
#include "support/SplitText.h"

namespace lifeexp {
namespace {

// The table by age, as the questionnaire's documentation gives it: a man's
// value and a woman's value for each age from 20 to 70.
struct AgeRow {
    int age;
    const char* man;
    const char* woman;
};
const AgeRow kByAge[] = {
    {20, "69.9", "77"},   {21, "70", "77"},     {22, "70.1", "77.1"}, {23, "70.2", "77.1"},
    {24, "70.3", "77.2"}, {25, "70.4", "77.2"}, {26, "70.5", "77.3"}, {27, "70.6", "77.3"},
    {28, "70.7", "77.4"}, {29, "70.8", "77.4"}, {30, "70.9", "77.5"}, {31, "70.9", "77.5"},
    {32, "71", "77.5"},   {33, "71.1", "77.6"}, {34, "71.2", "77.6"}, {35, "71.3", "77.7"},
    {36, "71.4", "77.8"}, {37, "71.5", "77.8"}, {38, "71.6", "77.9"}, {39, "71.7", "78"},
    {40, "71.8", "78"},   {41, "71.9", "78.1"}, {42, "72", "78.2"},   {43, "72.2", "78.3"},
    {44, "72.3", "78.4"}, {45, "72.5", "78.5"}, {46, "72.6", "78.6"}, {47, "72.8", "78.7"},
    {48, "73", "78.9"},   {49, "73.2", "79"},   {50, "73.4", "79.1"}, {51, "73.6", "79.3"},
    {52, "73.8", "79.4"}, {53, "74.1", "79.6"}, {54, "74.3", "79.7"}, {55, "74.6", "79.9"},
    {56, "74.9", "80.1"}, {57, "75.2", "80.3"}, {58, "75.5", "80.5"}, {59, "75.8", "80.7"},
    {60, "76.2", "80.9"}, {61, "76.5", "81.2"}, {62, "76.9", "81.4"}, {63, "77.3", "81.6"},
    {64, "77.7", "81.9"}, {65, "78.1", "82.2"}, {66, "78.6", "82.4"}, {67, "79", "82.7"},
    {68, "79.5", "83"},   {69, "79.9", "83.3"}, {70, "80.4", "83.6"},
};

TEST(BaseTable, EveryAgeHasItsValueAtItsElement) {
    const BaseTable table = loadBaseTable();
    ASSERT_EQ(std::size(kByAge), 51u);
    for (const AgeRow& row : kByAge) {
        const Real man = table[row.age - 20];
        const Real woman = table[row.age + 31];
        // The nearest Real to the decimal text, and it prints back the same.
        EXPECT_EQ(man, parseNumber(row.man, 0).value) << "man of " << row.age;
        EXPECT_EQ(woman, parseNumber(row.woman, 0).value) << "woman of " << row.age;
        EXPECT_EQ(formatNumber(man).view(), std::string(" ") + row.man) << "man of " << row.age;
        EXPECT_EQ(formatNumber(woman).view(), std::string(" ") + row.woman)
            << "woman of " << row.age;
    }
}

// The data lines hold the 102 values and no more: the load takes them all.
TEST(BaseTable, TheDataLinesHoldExactly102Values) {
    const std::vector<std::uint8_t> block = encodeDataLines(kBaseTableLines, kFirstBaseTableLine);
    TableReader reader(block);
    for (int i = 0; i < kBaseTableSize; ++i) (void)reader.nextTableValue();
    try {
        (void)reader.nextTableValue();
        ADD_FAILURE() << "a value beyond the 102";
    } catch (const RunStop& stop) {
        EXPECT_EQ(stop.code, StopCode::OutOfData);
    }
}

// The block the load reads is built by the compiler: byte for byte the block
// that encodeDataLines makes of the data lines at run time.
TEST(BaseTable, TheBuiltInBlockIsTheEncodedDataLines) {
    const std::span<const std::uint8_t> block = baseTableBlock();
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.end()),
              encodeDataLines(kBaseTableLines, kFirstBaseTableLine));
}

// Each of the 102 values is the Real that the exact model of reading gives
// its item of the data lines (the texts between the commas), in order.
TEST(BaseTable, EveryValueIsTheExactReadingOfItsItem) {
    std::vector<std::string_view> items;
    for (std::string_view line : kBaseTableLines) {
        for (std::string_view item : testing::splitAt(line, ',')) items.push_back(item);
    }
    ASSERT_EQ(items.size(), std::size_t(kBaseTableSize));
    const BaseTable table = loadBaseTable();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const reference::Expected want = reference::read(items[i], 0);
        ASSERT_FALSE(want.reading.overflow);
        EXPECT_EQ(want.end, items[i].size()) << "item " << i << " is not one number";
        EXPECT_EQ(table[i].value(), want.reading.value) << "element " << i << ": " << items[i];
    }
}

}  // namespace
}  // namespace lifeexp
