// Questions found by name or by id.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "questionnaire/Questions.h"

namespace lifeexp {
namespace {

// Looks questions up through findQuestion in two passes: a short table of typed keys, then a walk
// over the whole of kQuestionNames that sends each name and id back through the lookup. A key has
// to match in full, so another case, a blank, a sign or a missing letter finds nothing; "0140"
// still finds 140, but "00140" does not.
TEST(FindQuestion, ByNameOrById) {
    struct Case {
        const char* key;
        int id;  // 0: no question
    };
    const Case cases[] = {
        {"age", 140},
        {"140", 140},
        {"0140", 140},
        {"happiness", 2560},
        {"2560", 2560},
        {"single", 2330},
        {"sex", 170},
        {"breast_exam", 1400},
        {"Age", 0},
        {"age ", 0},
        {" age", 0},
        {"", 0},
        {"141", 0},
        {"00140", 0},
        {"+140", 0},
        {"ag", 0},
        {"ages", 0},
        {"9999", 0},
        {"99999999999999999999", 0},
    };
    for (const Case& c : cases) {
        const std::optional<NamedQuestion> found = findQuestion(c.key);
        if (c.id == 0) {
            EXPECT_FALSE(found) << '"' << c.key << '"';
        } else {
            // ASSERT leaves the test here, because the next lines read through found and need it
            // to hold a question.
            ASSERT_TRUE(found) << '"' << c.key << '"';
            EXPECT_EQ(found->id, c.id) << c.key;
            EXPECT_EQ(found->name, questionName(c.id)) << c.key;
        }
    }
}

TEST(FindQuestion, EveryNameAndIdFindsItsOwnQuestion) {
    std::set<std::string_view> names;
    // Starting at 0 also makes the first id positive, which leaves 0 free to mean no question.
    int previous = 0;
    for (const NamedQuestion& q : kQuestionNames) {
        EXPECT_GT(q.id, previous) << "in the order of their ids";
        previous = q.id;
        EXPECT_TRUE(names.insert(q.name).second) << "a name given twice: " << q.name;
        // A name cannot be read as an id.
        ASSERT_FALSE(q.name.empty());
        EXPECT_TRUE(q.name[0] >= 'a' && q.name[0] <= 'z') << q.name;
        EXPECT_EQ(q.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"),
                  std::string_view::npos)
            << q.name;
        EXPECT_EQ(findQuestion(q.name)->id, q.id) << q.name;
        EXPECT_EQ(findQuestion(std::to_string(q.id))->name, q.name) << q.id;
    }
    EXPECT_EQ(questionName(141), "");
}

}  // namespace
}  // namespace lifeexp
