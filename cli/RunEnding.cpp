/*
 * Gives each way a run can end the fixed word that the JSON report prints.
 */
#include "cli/RunEnding.h"

namespace lifeexp {

std::string_view endingName(EndingKind kind) {
    switch (kind) {
        case EndingKind::Estimate:
            return "estimate";
        case EndingKind::UnderTwenty:
            return "under-20";
        case EndingKind::Break:
            return "break";
        case EndingKind::EndOfInput:
            return "end-of-input";
        case EndingKind::Stop:
            return "stop";
        case EndingKind::Refused:
            return "refused";
    }
    // Reached only by a value outside the enumerators, since every one returns above.
    return "unknown";
}

}  // namespace lifeexp
