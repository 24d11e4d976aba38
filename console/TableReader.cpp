#include "console/TableReader.h"

#include <algorithm>
#include <string_view>

#include "console/Blanks.h"
#include "console/ParseNumber.h"
#include "stop/RunStop.h"

namespace lifeexp {

namespace {

constexpr std::uint8_t kEndOfText = 0;
constexpr std::uint8_t kEndOfValues = 1;
constexpr std::size_t kLineNumberBytes = 2;

void appendLineNumber(std::vector<std::uint8_t>& block, unsigned number) {
    block.push_back(static_cast<std::uint8_t>(number & 0xFF));
    block.push_back(static_cast<std::uint8_t>((number >> 8) & 0xFF));
}

}  // namespace

std::vector<std::uint8_t> encodeDataLines(std::span<const std::string_view> texts,
                                          int firstLineNumber) {
    std::vector<std::uint8_t> block;
    unsigned number = static_cast<unsigned>(firstLineNumber);
    for (std::string_view text : texts) {
        appendLineNumber(block, number++);
        block.insert(block.end(), text.begin(), text.end());
        block.push_back(kEndOfText);
    }
    appendLineNumber(block, 0xFFFF);
    block.push_back(kEndOfValues);
    return block;
}

TableReader::TableReader(std::span<const std::uint8_t> block) : block_(block) {}

// A block that ends early (no end mark, a record cut short) reads as if its
// values ended there: "Out of DATA" where a value should start, "Syntax error"
// where a separator should follow one. Nothing past the block is read.
Real TableReader::nextTableValue() {
    if (!started_) {
        position_ = std::min(kLineNumberBytes, block_.size());
        started_ = true;
    }
    position_ = skipBlanks(textFrom(0), position_);
    if (position_ >= block_.size() || block_[position_] == kEndOfValues) {
        throw RunStop{StopCode::OutOfData};
    }
    const ParsedNumber number = parseNumber(textFrom(position_), 0);
    if (number.overflow) throw RunStop{StopCode::Overflow};
    position_ = skipBlanks(textFrom(0), position_ + number.end);
    if (position_ >= block_.size()) throw RunStop{StopCode::SyntaxError};
    if (block_[position_] == ',') {
        ++position_;
    } else if (block_[position_] == kEndOfText) {
        // Behind the 0 and the next record's line number, to its text.
        position_ = std::min(position_ + 1 + kLineNumberBytes, block_.size());
    } else {
        throw RunStop{StopCode::SyntaxError};
    }
    return number.value;
}

std::string_view TableReader::textFrom(std::size_t position) const {
    return {reinterpret_cast<const char*>(block_.data()) + position, block_.size() - position};
}

}  // namespace lifeexp
