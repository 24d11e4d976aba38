// The adjustment line that follows every scored answer: from column 10, the
// estimate before the answer, the change it earns and the estimate after it.
// The estimate then takes the value shown.
//
// Each new value is worked out when its number item is about to be printed,
// so a run-time stop in it (an "Overflow" from a huge answer) leaves the line
// as printed so far on the screen.
#pragma once

#include <functional>
#include <string_view>

#include "questionnaire/Script.h"
#include "real/Real.h"

namespace lifeexp {

// Fixed form: estimate, label (such as "+2="), estimate + change.
void applyAdjustment(Script& script, std::string_view label, Real change);

// Unchanged form ("+0=" or "-0="): the estimate twice; it stays as it is.
void applyAdjustment(Script& script, std::string_view label);

// Operand form: estimate, operator text (" - 3x", "-" or "+"), the operand
// with its own sign, "=", then the new value that `newValue` works out.
void applyOperandAdjustment(Script& script, std::string_view operatorText, Real operand,
                            const std::function<Real()>& newValue);

}  // namespace lifeexp
