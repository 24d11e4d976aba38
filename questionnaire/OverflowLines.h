// The steps at which a run can stop with "Overflow": the operand lines whose
// operand is an answer as typed, or a tenth of one, so that the new estimate
// can leave the range of a Real. Every other change of the estimate is a small
// constant (the smoking line's deduction is at most 12), and a small constant
// added to any Real stays in range.
#pragma once

#include <array>

namespace lifeexp {

inline constexpr std::array<int, 7> kLinesThatCanOverflow = {
    770,   // cases of illnesses, times 3
    870,   // pounds overweight, a tenth
    2350,  // years single, a tenth
    2400,  // calm rating
    2460,  // aggressiveness rating
    2580,  // happiness rating of 0 or more
    2590,  // negative happiness rating
};

}  // namespace lifeexp
