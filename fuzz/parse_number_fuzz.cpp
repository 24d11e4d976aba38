// parseNumber on arbitrary bytes, against the exact model of the tests, and
// the table reader on arbitrary blocks and on the data lines of arbitrary
// texts.
//
// Input: the first byte picks the starting position; the rest is the text,
// and the whole input is also read as a block of data lines. The text cut at
// each byte 0 gives the texts of data lines, encoded and read as a table.
//
// Invariants: the reading ends within [position, end of text], never past a
// byte 0; value, overflow and end agree with the big-integer model (which
// decides overflow independently, from the exact value); the table reader
// stops with one of its three stops after at most one read per byte and never
// reads outside the block (AddressSanitizer watches the exact-sized input);
// on the encoded texts it gives the values and the stop that the texts give
// read item by item with the model.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "console/ParseNumber.h"
#include "console/TableReader.h"
#include "stop/RunStop.h"
#include "support/ReadingModel.h"
#include "support/SplitText.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void checkParse(std::string_view text, std::size_t position) {
    const std::size_t mark = text.find('\0', position);
    const std::size_t textEnd = mark == std::string_view::npos ? text.size() : mark;
    const lifeexp::ParsedNumber got = lifeexp::parseNumber(text, position);
    require(got.end >= position && got.end <= textEnd);
    const lifeexp::reference::Expected want = lifeexp::reference::read(text, position);
    require(got.overflow == want.reading.overflow);
    require(got.end == want.end);
    if (!got.overflow) require(got.value.value() == want.reading.value);
}

void checkTable(std::span<const std::uint8_t> block) {
    lifeexp::TableReader reader(block);
    for (std::size_t reads = 0;; ++reads) {
        require(reads <= block.size() + 1);  // every good read moves forward
        try {
            (void)reader.nextTableValue();
        } catch (const lifeexp::RunStop& stop) {
            require(stop.code == lifeexp::StopCode::OutOfData ||
                    stop.code == lifeexp::StopCode::SyntaxError ||
                    stop.code == lifeexp::StopCode::Overflow);
            return;
        }
    }
}

std::size_t skipModelBlanks(std::string_view text, std::size_t k) {
    while (k < text.size() && (text[k] == ' ' || text[k] == '\t' || text[k] == '\n')) ++k;
    return k;
}

// The table as the texts give it: at each item the blanks, a byte 1 (the end
// mark) or the end of the texts for out of data, the model's reading, the
// blanks, and then a comma, the end of the text, or a syntax error.
struct ModelTable {
    std::vector<double> values;
    lifeexp::StopCode stop;
};

ModelTable readModelTable(const std::vector<std::string_view>& texts) {
    ModelTable table;
    for (std::string_view text : texts) {
        for (std::size_t k = 0;;) {
            k = skipModelBlanks(text, k);
            if (k < text.size() && text[k] == '\1') {
                return {table.values, lifeexp::StopCode::OutOfData};
            }
            const lifeexp::reference::Expected item = lifeexp::reference::read(text, k);
            if (item.reading.overflow) return {table.values, lifeexp::StopCode::Overflow};
            k = skipModelBlanks(text, item.end);
            if (k < text.size() && text[k] != ',') {
                return {table.values, lifeexp::StopCode::SyntaxError};
            }
            table.values.push_back(item.reading.value);
            if (k == text.size()) break;
            ++k;
        }
    }
    return {table.values, lifeexp::StopCode::OutOfData};
}

void checkTableAgainstModel(std::string_view text) {
    const std::vector<std::string_view> texts = lifeexp::testing::splitAt(text, '\0');
    const ModelTable want = readModelTable(texts);
    const std::vector<std::uint8_t> block = lifeexp::encodeDataLines(texts, 481);
    lifeexp::TableReader reader(block);
    std::size_t reads = 0;
    std::optional<lifeexp::StopCode> stop;
    try {
        for (; reads <= want.values.size(); ++reads) {
            const double value = reader.nextTableValue().value();
            require(reads < want.values.size() && value == want.values[reads]);
        }
    } catch (const lifeexp::RunStop& s) {
        stop = s.code;
    }
    require(reads == want.values.size() && stop == want.stop);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // An exact-sized copy, so that a read one byte past the text is caught.
    std::vector<char> copy(data + 1, data + size);
    const std::string_view text(copy.data(), copy.size());
    checkParse(text, data[0] % (text.size() + 1));
    checkTable({data, size});
    checkTableAgainstModel(text);
    return 0;
}
