// What a list of the questions needs beside the questionnaire itself: which
// questions are asked only on a condition, and answers that between them
// reach every question. The questions' ids, texts and readings come from
// runs of the questionnaire; a test checks these tables against such runs.
#pragma once

#include <array>
#include <string_view>

namespace lifeexp {

// Every question after the age is asked only from 20 on; these only when
// their condition holds as well.
struct AskedOnlyWhen {
    int id;
    std::string_view condition;
};

inline constexpr std::array<AskedOnlyWhen, 6> kConditionalQuestions{{
    {1400, "a woman older than 30"},
    {1450, "a man older than 40"},
    {1690, "the answer to 1660 is not read as no"},
    {1730, "the answer to 1660 is read as no"},
    {2140, "61 or older"},
    {2330,
     "the answer to 2270 does not begin with Y, and older than 25 (the years offered are "
     "the age less 25)"},
}};

struct GivenAnswer {
    int id;
    std::string_view answer;
};

// A woman of 35, professional, not married, and a man of 65, neither: with
// any answers to the other questions, the two runs ask every question.
inline constexpr std::array<std::array<GivenAnswer, 4>, 2> kBranchingAnswers{{
    {{{140, "35"}, {170, "f"}, {1660, "yes"}, {2270, "no"}}},
    {{{140, "65"}, {170, "m"}, {1660, "no"}, {2270, "no"}}},
}};

}  // namespace lifeexp
