#include "cli/Batch.h"

#include <optional>

#include "cli/AnsweredRun.h"
#include "cli/NoDisplay.h"
#include "cli/PrintedNumber.h"
#include "cli/RunVerdict.h"
#include "cli/Summary.h"

namespace lifeexp {

namespace {

// The questionnaire's four parts: their columns in the table.
constexpr int kParts = 4;

// A row's run is shown nowhere; its width changes nothing in the table.
constexpr int kWidth = 80;

std::string numberField(const std::optional<Real>& value) {
    return value ? printedNumber(*value) : std::string();
}

// The table's row for a respondent whose answers were run.
std::string tableRow(long row, const RunResult& run) {
    const RunRecord& record = run.record;
    std::string line = std::to_string(row) + "," + std::string(endingName(run.ending.kind)) + "," +
                       numberField(record.base);
    // A part is complete once the next one has begun, and all are at the estimate.
    const int complete = run.ending.kind == EndingKind::Estimate
                             ? kParts
                             : static_cast<int>(record.sections.size()) - 1;
    for (int part = 1; part <= kParts; ++part) {
        line += ",";
        if (part <= complete) line += sectionChange(record, part);
    }
    return line + "," + numberField(record.finalEstimate) + "\n";
}

}  // namespace

std::string_view batchHeader() {
    return "row,ending,base,heredity,health_and_diet,education_and_occupation,lifestyle,"
           "estimate\n";
}

bool runBatch(BatchInput& input, const BatchSettings& settings, ByteSink& output,
              const std::function<void(const std::string&)>& tell) {
    output.write(batchHeader());
    bool allGood = true;
    Respondent respondent;
    while (input.next(respondent)) {
        const std::string rowName = settings.inputName + " row " + std::to_string(respondent.row);
        if (respondent.problem) {
            tell(rowName + ": " + *respondent.problem);
            output.write(std::to_string(respondent.row) + ",bad" + std::string(kParts + 2, ',') +
                         "\n");
            allGood = false;
            continue;
        }
        NoDisplay nowhere(kWidth);
        AnsweredRun run = runAnswered(nowhere, respondent.answers, {settings.strict, false});
        const TypedFrom from{
            rowName,      &respondent.answers, std::move(run.typed), std::move(run.used),
            run.overlong, input.place()};
        if (settings.strict) {
            const StrictVerdict verdict = strictVerdict(run.result, from);
            if (!verdict.message.empty()) tell(verdict.message);
            allGood = allGood && verdict.status == 0;
        }
        output.write(tableRow(respondent.row, run.result));
    }
    return allGood;
}

}  // namespace lifeexp
