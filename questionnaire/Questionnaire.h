// The questionnaire: the main flow from the introduction to the final
// estimate, and the state that its sections share.
#pragma once

#include "frame/Frame.h"
#include "questionnaire/BaseTable.h"
#include "questionnaire/State.h"

namespace lifeexp {

class Questionnaire final : public Flow {
public:
    void run(Console& console) override;
    int currentLine() const override;

private:
    State state_;
    BaseTable baseTable_{};
};

}  // namespace lifeexp
