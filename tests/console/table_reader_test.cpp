/*
 * Checks that DATA-like lines, encoded as a block of numbered records, come back from TableReader
 * as the right numbers in the right order, and that each block ends in the right stop. Blocks come
 * from encodeDataLines or are written out byte by byte; a reader is then drawn on value by value,
 * and stopOf turns the RunStop that ends the reading into a code to compare. The base table is
 * held twice, as text and as whole tenths, so the parsed values are checked against numbers
 * reached by another way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/TableReader.h"
#include "exact_reference.h"
#include "stop/RunStop.h"

namespace lifeexp {
namespace {

// The base expectancy table as it is stored: 102 values in 11 lines.
const std::string_view kDataLines[] = {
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

// The same values in tenths of a year, element by element: men aged 20 to 70,
// then women aged 20 to 70.
const int kTenths[102] = {
    699, 700, 701, 702, 703, 704, 705, 706, 707, 708, 709, 709, 710, 711, 712, 713, 714,
    715, 716, 717, 718, 719, 720, 722, 723, 725, 726, 728, 730, 732, 734, 736, 738, 741,
    743, 746, 749, 752, 755, 758, 762, 765, 769, 773, 777, 781, 786, 790, 795, 799, 804,
    770, 770, 771, 771, 772, 772, 773, 773, 774, 774, 775, 775, 775, 776, 776, 777, 778,
    778, 779, 780, 780, 781, 782, 783, 784, 785, 786, 787, 789, 790, 791, 793, 794, 796,
    797, 799, 801, 803, 805, 807, 809, 812, 814, 816, 819, 822, 824, 827, 830, 833, 836,
};

// Takes one more value and expects a stop instead. If a value arrives, the failure is recorded
// without ending the test, and the code returned is one that no test here expects, so the caller's
// comparison fails too.
StopCode stopOf(TableReader& reader) {
    try {
        (void)reader.nextTableValue();
    } catch (const RunStop& stop) {
        return stop.code;
    }
    ADD_FAILURE() << "no stop";
    return StopCode::IllegalFunctionCall;
}

// The first record gets line number 481, which is 0x01E1 and so appears in a block as the bytes E1
// 01.
std::vector<std::uint8_t> blockOf(std::initializer_list<std::string_view> texts) {
    const std::vector<std::string_view> v(texts);
    return encodeDataLines(v, 481);
}

TEST(TableReader, RecordLayout) {
    // A record is its line number, low byte first, then the text with its blanks kept, then a zero
    // byte. The second record is numbered 482, so the numbers go up by one. FF FF 01 closes the
    // block.
    const std::vector<std::uint8_t> want = {0xE1, 0x01, ' ', '1', ',', ' ',  '2',  0,
                                            0xE2, 0x01, ' ', '3', 0,   0xFF, 0xFF, 1};
    EXPECT_EQ(blockOf({" 1, 2", " 3"}), want);
}

TEST(TableReader, ReadsTheBaseTableAndNoMore) {
    const std::vector<std::uint8_t> block = encodeDataLines(kDataLines, 481);
    TableReader reader(block);
    // Ten lines of ten values and one of two make 102, which is 51 ages for men and 51 for women.
    for (int i = 0; i < 102; ++i) {
        const bool whole = kTenths[i] % 10 == 0;
        // Whole years divide without a remainder, as 700 gives 70. A value such as 69.9 has no
        // exact binary form, so 699 with the power -1 goes to nearestReal, and the reader must
        // match that rounding exactly, with no tolerance.
        const double want =
            whole ? kTenths[i] / 10
                  : reference::nearestReal(false, std::uint64_t(kTenths[i]), -1).value;
        ASSERT_EQ(reader.nextTableValue().value(), want) << "element " << i;
    }
    EXPECT_EQ(stopOf(reader), StopCode::OutOfData);
    EXPECT_EQ(stopOf(reader), StopCode::OutOfData);  // and it stays there
}

TEST(TableReader, FirstValueIsTheRealOf69Point9) {
    const std::vector<std::uint8_t> block = encodeDataLines(kDataLines, 481);
    TableReader reader(block);
    // Comparing the stored bytes pins down the last bit of the rounding and the byte order as
    // well.
    EXPECT_EQ(reader.nextTableValue().toBytes(),
              (std::array<std::uint8_t, 4>{0xCD, 0xCC, 0x0B, 0x87}));
}

TEST(TableReader, SeparatorsAndEmptyRecords) {
    // Blanks of all three kinds around values and separators; line numbers
    // are not consulted; an empty record reads as one value 0.
    const std::vector<std::string_view> texts = {"\t1 ,\n2", "", " 3"};
    // The three texts hold four values: 1 and 2, then 0 for the empty text, then 3. Numbering from
    // 7 instead of 481 changes nothing in what is read.
    const std::vector<std::uint8_t> block = encodeDataLines(texts, 7);
    TableReader reader(block);
    EXPECT_EQ(reader.nextTableValue().value(), 1);
    EXPECT_EQ(reader.nextTableValue().value(), 2);
    EXPECT_EQ(reader.nextTableValue().value(), 0);
    EXPECT_EQ(reader.nextTableValue().value(), 3);
    EXPECT_EQ(stopOf(reader), StopCode::OutOfData);

    // With no lines at all, the very first read is out of data.
    const std::vector<std::uint8_t> none = encodeDataLines({}, 481);
    TableReader empty(none);
    EXPECT_EQ(stopOf(empty), StopCode::OutOfData);
}

TEST(TableReader, MalformedBlocksStop) {
    struct Case {
        std::vector<std::uint8_t> block;
        // Reads that must succeed before the one that stops. A value is handed out only once what
        // follows it has been accepted: " 1; 2" stops on the first read, while " 1, x" still
        // yields its 1.
        int goodReads;
        StopCode stop;
    };
    // 2E38 would fit an IEEE single, yet it must overflow here, and &H10000 is one more than four
    // hex digits can hold.
    const std::vector<Case> cases = {
        {blockOf({" 1; 2"}), 0, StopCode::SyntaxError},
        {blockOf({" 1, x"}), 1, StopCode::SyntaxError},
        {blockOf({" 1 2x"}), 0, StopCode::SyntaxError},  // blanks inside a number: 12, then x
        {blockOf({" 1.5.5"}), 0, StopCode::SyntaxError},
        {blockOf({" 1, 1E39"}), 1, StopCode::Overflow},
        {blockOf({" 2E38"}), 0, StopCode::Overflow},
        {blockOf({" &H10000"}), 0, StopCode::Overflow},
        // Cut short: no end of text, no line number after it, nothing at all.
        {{0xE1, 0x01, ' ', '5'}, 0, StopCode::SyntaxError},
        {{0xE1, 0x01, '5', 0}, 1, StopCode::OutOfData},
        {{0xE1, 0x01, '5', 0, 0xE2}, 1, StopCode::OutOfData},
        {{0xE1}, 0, StopCode::OutOfData},
        {{}, 0, StopCode::OutOfData},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        TableReader reader(cases[i].block);
        // A stop during these reads is not caught here, so it would end the whole test instead of
        // failing a single case.
        for (int k = 0; k < cases[i].goodReads; ++k) (void)reader.nextTableValue();
        EXPECT_EQ(stopOf(reader), cases[i].stop) << "case " << i;
    }
}

}  // namespace
}  // namespace lifeexp
