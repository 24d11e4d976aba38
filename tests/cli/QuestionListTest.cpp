// The questions that runs of the questionnaire ask, against the table of
// their names.
#include <gtest/gtest.h>

#include <vector>

#include "cli/QuestionList.h"
#include "questionnaire/Questions.h"

namespace lifeexp {
namespace {

TEST(QuestionList, EveryQuestionAskedHasANameAndEveryNameAQuestion) {
    std::vector<int> asked;
    for (const QuestionRecord& q : everyQuestion()) asked.push_back(q.line);
    std::vector<int> named;
    for (const NamedQuestion& q : kQuestionNames) named.push_back(q.id);
    EXPECT_EQ(asked, named);
}

}  // namespace
}  // namespace lifeexp
