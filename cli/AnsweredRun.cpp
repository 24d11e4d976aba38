/*
 * Runs the questionnaire once on the given answers: the console takes its keys from the watch,
 * which wraps the answer keys.
 */
#include "cli/AnsweredRun.h"

#include "cli/AnswerKeys.h"
#include "cli/EndWatch.h"
#include "console/Console.h"
#include "frame/Frame.h"

namespace lifeexp {

AnsweredRun runAnswered(Display& display, const std::vector<AnswerLine>& answers,
                        ObservedRun::Settings settings) {
    ObservedRun observed(settings);
    // The keys read the run's own record to see which question is being asked.
    AnswerKeys keys(answers, observed.record(), AnswerKeys::Unanswered::EndInput, settings.strict);
    EndWatch watch(keys);
    Console console(display, watch);
    runProgram(console, observed);
    return {observed.takeResult(watch.inputEnded()), keys.typed(), keys.used(), keys.overlong()};
}

}  // namespace lifeexp
