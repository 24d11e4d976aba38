#include "console/TableReader.h"

#include <algorithm>
#include <string_view>

#include "console/Blanks.h"
#include "console/ParseNumber.h"
#include "stop/RunStop.h"

namespace lifeexp {

namespace {

const char* skipBlanks(const char* p, const char* end) {
    while (p != end && isBlank(static_cast<unsigned char>(*p))) ++p;
    return p;
}

}  // namespace

std::vector<std::uint8_t> encodeDataLines(std::span<const std::string_view> texts,
                                          int firstLineNumber) {
    std::vector<std::uint8_t> block(encodedSize(texts));
    encodeDataLinesInto(texts, firstLineNumber, block);
    return block;
}

// The first value is looked for behind the first record's line number.
TableReader::TableReader(std::span<const std::uint8_t> block)
    : next_(reinterpret_cast<const char*>(block.data()) +
            std::min(dataLines::kLineNumberBytes, block.size())),
      end_(reinterpret_cast<const char*>(block.data()) + block.size()) {}

// A block that ends early (no end mark, a record cut short) reads as if its
// values ended there: "Out of DATA" where a value should start, "Syntax error"
// where a separator should follow one. Nothing past the block is read.
Real TableReader::nextTableValue() {
    next_ = skipBlanks(next_, end_);
    if (next_ == end_ || *next_ == dataLines::kEndOfValues) throw RunStop{StopCode::OutOfData};
    const ParsedNumber number = parseNumber({next_, static_cast<std::size_t>(end_ - next_)}, 0);
    if (number.overflow) throw RunStop{StopCode::Overflow};
    next_ = skipBlanks(next_ + number.end, end_);
    if (next_ == end_) throw RunStop{StopCode::SyntaxError};
    if (*next_ == ',') {
        ++next_;
    } else if (*next_ == dataLines::kEndOfText) {
        // Behind the 0 and the next record's line number, to its text.
        next_ += std::min<std::size_t>(1 + dataLines::kLineNumberBytes, end_ - next_);
    } else {
        throw RunStop{StopCode::SyntaxError};
    }
    return number.value;
}

}  // namespace lifeexp
