#include "console/AnswerItems.h"

#include <algorithm>
#include <utility>

#include "console/Blanks.h"
#include "console/ParseNumber.h"

namespace lifeexp {

namespace {

// The line as the item readers see it: up to its end mark.
std::string_view upToEndMark(std::string_view line) { return line.substr(0, line.find('\0')); }

// Whether nothing but blanks stands from `position` to the end mark or the
// end of the line.
bool onlyBlanksFrom(std::string_view line, std::size_t position) {
    const std::size_t rest = skipBlanks(line, position);
    return rest == line.size() || line[rest] == '\0';
}

}  // namespace

TextItem takeTextItem(std::string_view line) {
    line = upToEndMark(line);
    const std::size_t start = skipBlanks(line, 0);
    if (start < line.size() && line[start] == '"') {
        const std::size_t close = line.find('"', start + 1);
        if (close == std::string_view::npos)
            return {std::string(line.substr(start + 1)), line.size()};
        return {std::string(line.substr(start + 1, close - start - 1)), close + 1};
    }
    const std::size_t comma = std::min(line.find(',', start), line.size());
    std::size_t last = comma;
    while (last > start && isBlank(line[last - 1])) --last;
    return {std::string(line.substr(start, last - start)), comma};
}

NumberAnswer takeNumberAnswer(std::string_view line) {
    // The number's reading stops at the end mark by itself.
    const ParsedNumber number = parseNumber(line, 0);
    if (number.overflow) return {Verdict::Overflow, Real()};
    if (!onlyBlanksFrom(line, number.end)) return {Verdict::Refused, Real()};
    return {Verdict::Accepted, number.value};
}

std::optional<std::string> takeTextAnswer(std::string_view line) {
    line = upToEndMark(line);
    TextItem item = takeTextItem(line);
    if (!onlyBlanksFrom(line, item.end)) return std::nullopt;
    return std::move(item.text);
}

}  // namespace lifeexp
