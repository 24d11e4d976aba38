// Taking the one answer item from an entered line, and the check that nothing
// but blanks follows it. Blanks are the blank (32), the tab (9) and the line
// feed (10). A line is read up to its end or a byte 0, whichever comes first.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "real/Real.h"

namespace lifeexp {

struct TextItem {
    std::string text;
    std::size_t end = 0;  // where reading goes on behind the item
};

// A quoted item runs to the closing quote (or the end of the line, trailing
// blanks kept); an unquoted one to the first comma or the end of the line,
// without its trailing blanks.
TextItem takeTextItem(std::string_view line);

enum class Verdict { Accepted, Refused, Overflow };

struct NumberAnswer {
    Verdict verdict = Verdict::Refused;
    Real value;  // when accepted
};

// The line as an answer of exactly one number. A number that overflows is
// Overflow whatever follows it.
NumberAnswer takeNumberAnswer(std::string_view line);

// The line as an answer of exactly one text; nothing when refused.
std::optional<std::string> takeTextAnswer(std::string_view line);

}  // namespace lifeexp
