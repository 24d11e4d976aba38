// What a list of the questions needs beside the questionnaire itself: each
// question's name, which questions are asked only on a condition, and
// answers that between them reach every question. The questions' ids, texts
// and readings come from runs of the questionnaire; a test checks these
// tables against such runs.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace lifeexp {

// A question's id (the line number of its prompt) and its name: a short
// lower-case word that stays the same from version to version, for answers
// files, reports and tables of respondents.
struct NamedQuestion {
    int id;
    std::string_view name;
};

// Every question, in the order of their ids.
inline constexpr std::array<NamedQuestion, 29> kQuestionNames{{
    {140, "age"},           {170, "sex"},          {420, "grandparents"},   {470, "mother"},
    {520, "father"},        {580, "heart50"},      {670, "heart60"},        {750, "diseases"},
    {830, "overweight"},    {890, "cigarettes"},   {1030, "drinks"},        {1190, "exercise"},
    {1230, "sleep"},        {1400, "breast_exam"}, {1450, "physical_exam"}, {1530, "school"},
    {1660, "professional"}, {1690, "musician"},    {1730, "rugged"},        {1890, "income"},
    {2080, "active"},       {2140, "working"},     {2220, "area"},          {2270, "married"},
    {2330, "single"},       {2380, "calm"},        {2440, "aggressive"},    {2490, "seatbelts"},
    {2560, "happiness"},
}};

// The question named `key`, by its name ("age") or its id in decimal digits
// ("140", "0140"); none for any other text.
std::optional<NamedQuestion> findQuestion(std::string_view key);

// The name of the question with id `id`; empty for an id that no question has.
std::string_view questionName(int id);

// Every question after the age is asked only from 20 on; these only when
// their condition holds as well.
struct AskedOnlyWhen {
    int id;
    std::string_view condition;
};

inline constexpr std::array<AskedOnlyWhen, 6> kConditionalQuestions{{
    {1400, "a woman older than 30"},
    {1450, "a man older than 40"},
    {1690, "professional (1660) is read as yes"},
    {1730, "professional (1660) is read as no"},
    {2140, "61 or older"},
    {2330,
     "married (2270) is read as not married, and older than 25 (the years offered are the "
     "age less 25)"},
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
