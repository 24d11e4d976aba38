// The program's exit statuses. A run without --strict ends with 0 however
// it ends; the others name what went wrong.
#pragma once

namespace lifeexp {

inline constexpr int kRunEndedStatus = 0;    // every end of a run
inline constexpr int kFailureStatus = 1;     // output, a file or the terminal failed
inline constexpr int kUsageStatus = 2;       // a usage error: nothing was run
inline constexpr int kRefusedStatus = 3;     // --strict: an answer was refused
inline constexpr int kInputEndedStatus = 4;  // --strict: the input ended before the run
inline constexpr int kRunStopStatus = 5;     // --strict: a run-time stop
inline constexpr int kBadRowStatus = 6;      // --batch: a row was bad

}  // namespace lifeexp
