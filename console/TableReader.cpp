#include "console/TableReader.h"

#include <algorithm>
#include <string_view>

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

bool isBlank(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n'; }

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
    skipBlanks();
    if (position_ >= block_.size() || block_[position_] == kEndOfValues) {
        throw RunStop{StopCode::OutOfData};
    }
    const std::string_view rest(reinterpret_cast<const char*>(block_.data()) + position_,
                                block_.size() - position_);
    const ParsedNumber number = parseNumber(rest, 0);
    if (number.overflow) throw RunStop{StopCode::Overflow};
    position_ += number.end;
    skipBlanks();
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

void TableReader::skipBlanks() {
    while (position_ < block_.size() && isBlank(block_[position_])) ++position_;
}

}  // namespace lifeexp
