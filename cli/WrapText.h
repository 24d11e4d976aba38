// Plain text broken at blanks into lines that fit a width, for the summary
// and the list of questions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lifeexp {

// Appends `text` to `lines` as lines of at most `width` characters: the first
// begins with `firstPrefix`, the others with `restPrefix`; a word longer
// than a line is cut.
void wrapWords(std::vector<std::string>& lines, std::string_view text, std::size_t width,
               std::string_view firstPrefix = "", std::string_view restPrefix = "  ");

}  // namespace lifeexp
