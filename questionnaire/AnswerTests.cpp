#include "questionnaire/AnswerTests.h"

namespace lifeexp {

bool firstLetterIs(std::string_view answer, char upperLetter) {
    if (answer.empty()) return false;
    // Only A to Z are tested, so setting bit 32 gives the lower-case letter.
    const char lowerLetter = static_cast<char>(upperLetter | 0x20);
    return answer.front() == upperLetter || answer.front() == lowerLetter;
}

bool isNo(std::string_view answer) { return firstLetterIs(answer, 'N'); }

}  // namespace lifeexp
