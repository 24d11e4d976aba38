// The few text operations of the questionnaire. Texts are byte strings in the
// screen's 8-bit character set; equality is std::string's (exact, by byte).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lifeexp {

// The first n characters of text (all of it when n is at least its length).
// A negative n is the "Illegal function call" stop.
std::string leftPart(std::string_view text, int n);

// The code of the first character, 0 to 255. An empty text is the "Illegal
// function call" stop.
int firstCode(std::string_view text);

// The one-character text of a code. A code outside 0 to 255 is the "Illegal
// function call" stop.
std::string textOfCode(int code);

}  // namespace lifeexp
