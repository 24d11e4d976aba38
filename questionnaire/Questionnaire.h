// The questionnaire: the main flow from the introduction to the final
// estimate, the state that its sections share, and the record of what the
// run did.
#pragma once

#include "frame/Frame.h"
#include "questionnaire/BaseTable.h"
#include "questionnaire/RunRecord.h"
#include "questionnaire/State.h"

namespace lifeexp {

class Questionnaire final : public Flow {
public:
    void run(Console& console) override;
    int currentLine() const override;

    // Filled as the run goes; complete up to the step being carried out.
    const RunRecord& record() const { return record_; }

private:
    State state_;
    RunRecord record_;
    BaseTable baseTable_{};
};

}  // namespace lifeexp
