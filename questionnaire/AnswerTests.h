// The two tests on text answers. Only the first character is looked at; an
// empty answer matches no letter.
#pragma once

#include <string_view>

namespace lifeexp {

// The answer begins with `upperLetter` or its lower-case form.
bool firstLetterIs(std::string_view answer, char upperLetter);

// The answer begins with "N" or "n".
bool isNo(std::string_view answer);

}  // namespace lifeexp
