// The four sections of the questionnaire, in the order the main flow calls
// them. Each starts at the start of a line just after its heading and ends at
// the start of a line.
#pragma once

#include "questionnaire/Script.h"

namespace lifeexp {

void runHeredity(Script& script);
void runHealthAndDiet(Script& script);
void runEducationAndOccupation(Script& script);
void runLifestyle(Script& script);

}  // namespace lifeexp
