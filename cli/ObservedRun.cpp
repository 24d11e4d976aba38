/*
 * Runs the questionnaire and notes how it ended, whether it returned or threw, then gives the
 * record, typed lines and ending away as one result.
 */
#include "cli/ObservedRun.h"

#include <utility>

#include "cli/Summary.h"

namespace lifeexp {

// Call this last: record_ is moved from here, so record() no longer describes the run afterwards.
RunResult ObservedRun::takeResult(bool inputEnded) {
    RunResult result{std::move(record_), log_.takeTyped(), ending_};
    if (result.ending.kind == EndingKind::Break && inputEnded) {
        result.ending.kind = EndingKind::EndOfInput;
    }
    return result;
}

void ObservedRun::run(Console& console) {
    console.observeAnswers(log_);
    try {
        questionnaire_.run(console);
    } catch (const RunStop& stop) {
        ending_ = {EndingKind::Stop, stop.code, questionnaire_.currentLine()};
        throw;
    } catch (const BreakStop&) {
        ending_.kind = EndingKind::Break;
        throw;
    } catch (const RefusedAnswer&) {
        // The run ends here as at its normal end: the transcript so far, then
        // the end sequence.
        ending_.kind = EndingKind::Refused;
        return;
    }
    ending_.kind = record().turnedAway ? EndingKind::UnderTwenty : EndingKind::Estimate;
    // Only a full estimate gets the breakdown, which reads log_ and so must come before
    // takeResult() empties it.
    if (settings_.summary && ending_.kind == EndingKind::Estimate) {
        for (const std::string& line : summaryLines(record(), log_.typed(), console.width())) {
            console.printText(line);
            console.printNewLine();
        }
    }
}

}  // namespace lifeexp
