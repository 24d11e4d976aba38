/*
 * Pins how a typed answer is classified by its first character alone: whether it counts as a no,
 * and whether it starts with a given letter.
 */
#include <gtest/gtest.h>

#include "questionnaire/AnswerTests.h"

namespace lifeexp {
namespace {

TEST(AnswerTests, IsNoOnlyForAnswersBeginningWithNOrLowerCaseN) {
    for (const char* answer : {"n", "N", "no", "No", "never"}) {
        EXPECT_TRUE(isNo(answer)) << answer;
    }
    // An empty answer is not a no, and a leading blank is not skipped. 0xCE is the code of N,
    // 0x4E, with its top bit set, and must not match.
    for (const char* answer : {"", "y", "yes", "0", "x", " no", "\xCE"}) {
        EXPECT_FALSE(isNo(answer)) << answer;
    }
}

TEST(AnswerTests, FirstLetterIsTestsTheFirstCharacterInEitherCase) {
    struct Case {
        const char* answer;
        char letter;
        bool matches;
    };
    const Case cases[] = {
        {"active", 'A', true},     {"Active", 'A', true}, {"a", 'A', true},
        {"sedentary", 'A', false}, {"", 'A', false},      {"both", 'A', false},
        {"Rural", 'R', true},      {"r", 'R', true},      {"urban", 'R', false},
        {"suburban", 'R', false},  {"yes", 'Y', true},    {"Y", 'Y', true},
        {"no", 'Y', false},        {" yes", 'Y', false},  {"1", 'Y', false},
        {"N", 'A', false},         {"n", 'N', true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstLetterIs(c.answer, c.letter), c.matches) << c.answer << " " << c.letter;
    }
}

}  // namespace
}  // namespace lifeexp
