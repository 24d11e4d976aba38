#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console/TableReader.h"
#include "stop/RunStop.h"
#include "support/ReadingModel.h"

namespace lifeexp {
namespace {

StopCode stopOf(TableReader& reader) {
    try {
        (void)reader.nextTableValue();
    } catch (const RunStop& stop) {
        return stop.code;
    }
    ADD_FAILURE() << "no stop";
    return StopCode::IllegalFunctionCall;
}

std::vector<std::uint8_t> blockOf(std::initializer_list<std::string_view> texts) {
    const std::vector<std::string_view> v(texts);
    return encodeDataLines(v, 481);
}

TEST(TableReader, RecordLayout) {
    const std::vector<std::uint8_t> want = {0xE1, 0x01, ' ', '1', ',', ' ',  '2',  0,
                                            0xE2, 0x01, ' ', '3', 0,   0xFF, 0xFF, 1};
    EXPECT_EQ(blockOf({" 1, 2", " 3"}), want);
}

// Three records of whole, signed, fractional and exponent values: every value
// is read in order, and then the block is out of data for good.
TEST(TableReader, ReadsEveryValueInOrderAndNoMore) {
    const std::vector<std::uint8_t> block = blockOf({" 1.5, 70, -2", " 3E2, .25", " 69.9"});
    TableReader reader(block);
    for (double want : {1.5, 70.0, -2.0, 300.0, 0.25}) {
        EXPECT_EQ(reader.nextTableValue().value(), want);
    }
    // 69.9 is not exact: the nearest Real, as its four bytes.
    EXPECT_EQ(reader.nextTableValue().toBytes(),
              (std::array<std::uint8_t, 4>{0xCD, 0xCC, 0x0B, 0x87}));
    EXPECT_EQ(stopOf(reader), StopCode::OutOfData);
    EXPECT_EQ(stopOf(reader), StopCode::OutOfData);  // and it stays there
}

TEST(TableReader, SeparatorsAndEmptyRecords) {
    // Blanks of all three kinds around values and separators; line numbers
    // are not consulted; an empty record reads as one value 0.
    const std::vector<std::string_view> texts = {"\t1 ,\n2", "", " 3"};
    const std::vector<std::uint8_t> block = encodeDataLines(texts, 7);
    TableReader reader(block);
    EXPECT_EQ(reader.nextTableValue().value(), 1);
    EXPECT_EQ(reader.nextTableValue().value(), 2);
    EXPECT_EQ(reader.nextTableValue().value(), 0);
    EXPECT_EQ(reader.nextTableValue().value(), 3);
    EXPECT_EQ(stopOf(reader), StopCode::OutOfData);

    const std::vector<std::uint8_t> none = encodeDataLines({}, 481);
    TableReader empty(none);
    EXPECT_EQ(stopOf(empty), StopCode::OutOfData);
}

TEST(TableReader, MalformedBlocksStop) {
    struct Case {
        std::vector<std::uint8_t> block;
        int goodReads;
        StopCode stop;
    };
    const std::vector<Case> cases = {
        {blockOf({" 1; 2"}), 0, StopCode::SyntaxError},
        {blockOf({" 1, x"}), 1, StopCode::SyntaxError},
        {blockOf({" 1 2x"}), 0, StopCode::SyntaxError},  // blanks inside a number: 12, then x
        {blockOf({" 1.5.5"}), 0, StopCode::SyntaxError},
        {blockOf({" 1, 1E39"}), 1, StopCode::Overflow},
        {blockOf({" 2E38"}), 0, StopCode::Overflow},
        {blockOf({" &H10000"}), 0, StopCode::Overflow},
        // Cut short: no end of text, no line number after it, nothing at all.
        // Where a value should start, blanks and then the cut are out of data;
        // behind a value, where a separator should follow, a syntax error.
        {{0xE1, 0x01, ' ', '5'}, 0, StopCode::SyntaxError},
        {{0xE1, 0x01, '5', ' ', ' '}, 0, StopCode::SyntaxError},
        {{0xE1, 0x01, ' ', ' '}, 0, StopCode::OutOfData},
        {{0xE1, 0x01, '5', ',', ' ', '\t'}, 1, StopCode::OutOfData},
        {{0xE1, 0x01, '5', 0}, 1, StopCode::OutOfData},
        {{0xE1, 0x01, '5', 0, 0xE2}, 1, StopCode::OutOfData},
        {{0xE1}, 0, StopCode::OutOfData},
        {{}, 0, StopCode::OutOfData},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        TableReader reader(cases[i].block);
        for (int k = 0; k < cases[i].goodReads; ++k) (void)reader.nextTableValue();
        EXPECT_EQ(stopOf(reader), cases[i].stop) << "case " << i;
    }
}

}  // namespace
}  // namespace lifeexp
