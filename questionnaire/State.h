// The state that the questionnaire's sections share. One instance lives for
// the whole run; every number starts at zero and every text empty.
#pragma once

#include <string>

#include "real/Real.h"

namespace lifeexp {

struct State {
    Real age;                // as typed, fractions included
    std::string sex;         // one character after normalisation; "F" is a woman
    Real tableIndex;         // the element of the base table for this person
    Real expectancy;         // the running estimate
    std::string textAnswer;  // the latest yes/no or choice answer
    Real numberAnswer;       // the latest numeric answer, or a value worked out from it
    Real deduction;          // worked out from the overweight and smoking answers
    int line = 0;            // the step being carried out; a run-time stop names it
};

}  // namespace lifeexp
