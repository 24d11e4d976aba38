// --questions: every question with its id, the condition under which it is
// asked and how its answer is read, found by running the questionnaire
// itself along each of its branches, with no display.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "questionnaire/RunRecord.h"

namespace lifeexp {

// Every question once, in the order of their ids (the order of the screen).
std::vector<QuestionRecord> everyQuestion();

std::set<int> questionIds();

// The text --questions prints.
std::string questionListText();

// What --questions=json prints: one JSON object, the questions in the order
// of their ids, each with its id, name, section, whole text, kind, when it is
// asked, and for a text answer the test that reads it.
std::string questionListJson();

}  // namespace lifeexp
