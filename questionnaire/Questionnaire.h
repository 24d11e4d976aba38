// The questionnaire: the main flow from the introduction to the final
// estimate and the state that its sections share; what the run did is
// recorded only for a caller that asks for it.
#pragma once

#include "frame/Frame.h"
#include "questionnaire/BaseTable.h"
#include "questionnaire/RunRecord.h"
#include "questionnaire/State.h"

namespace lifeexp {

class Questionnaire final : public Flow {
public:
    // `record`, when given, is filled as the run goes: complete up to the
    // step being carried out.
    explicit Questionnaire(RunRecord* record = nullptr) : record_(record) {}

    void run(Console& console) override;
    int currentLine() const override;

private:
    State state_;
    RunRecord* const record_;
    BaseTable baseTable_{};
};

}  // namespace lifeexp
