// The questionnaire as the frame runs it, observed: how the run ended, every
// line typed, and with --summary the breakdown after the final lines. The
// frame still prints every stop and runs the end sequence.
#pragma once

#include <vector>

#include "cli/AnswerLog.h"
#include "cli/RunEnding.h"
#include "frame/Frame.h"
#include "questionnaire/Questionnaire.h"

namespace lifeexp {

// What an observed run leaves behind.
struct RunResult {
    RunRecord record;
    std::vector<EnteredLine> lines;  // every line typed, in order
    RunEnding ending;
};

class ObservedRun final : public Flow {
public:
    struct Settings {
        bool strict = false;   // the first refused answer ends the run
        bool summary = false;  // the breakdown after the final lines
    };

    explicit ObservedRun(Settings settings)
        : settings_(settings), log_(questionnaire_.record(), settings.strict) {}

    void run(Console& console) override;
    int currentLine() const override { return questionnaire_.currentLine(); }

    const RunRecord& record() const { return questionnaire_.record(); }
    const AnswerLog& log() const { return log_; }
    // Once the frame has returned. A break is the end of the input when the
    // keys said that the input had ended (EndWatch).
    RunResult result(bool inputEnded) const;

private:
    Questionnaire questionnaire_;
    const Settings settings_;
    AnswerLog log_;
    RunEnding ending_;
};

}  // namespace lifeexp
