// The questionnaire as the frame runs it, observed: its record, how the run
// ended, every line typed, and with --summary the breakdown after the final
// lines. The frame still prints every stop and runs the end sequence. Only a
// run that something reads afterwards is observed.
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
    TypedLines typed;
    RunEnding ending;
};

class ObservedRun final : public Flow {
public:
    struct Settings {
        bool strict = false;   // the first refused answer ends the run
        bool summary = false;  // the breakdown after the final lines
    };

    explicit ObservedRun(Settings settings) : settings_(settings), log_(record_, settings.strict) {}

    void run(Console& console) override;
    int currentLine() const override { return questionnaire_.currentLine(); }

    // Filled as the run goes; complete up to the step being carried out.
    const RunRecord& record() const { return record_; }
    const AnswerLog& log() const { return log_; }
    // Once the frame has returned: the record and the lines move into the
    // result. A break is the end of the input when the keys said that the
    // input had ended (EndWatch).
    RunResult takeResult(bool inputEnded);

private:
    RunRecord record_;
    Questionnaire questionnaire_{&record_};
    const Settings settings_;
    AnswerLog log_;
    RunEnding ending_;
};

}  // namespace lifeexp
