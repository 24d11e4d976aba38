// --summary: after the final lines, a short breakdown of the estimate: the
// base, the net change of each section, the answers that added and cost the
// most years (every one of them where several tie), each with its question,
// and every answer that an adjustment line scored, with its change, the
// largest first. Built from the run's record.
#pragma once

#include <string>
#include <vector>

#include "cli/AnswerLog.h"
#include "questionnaire/RunRecord.h"

namespace lifeexp {

// The net change of section `section` (from 1): the estimate after its last
// adjustment line less the one before its first, signed ("+1.5", "-6"), or
// "0" when it has none. The summary's figure, and a batch row's.
std::string sectionChange(const RunRecord& record, int section);

// The lines, each shorter than `width`, so that none fills a row. `typed`
// are the lines typed for the record's questions.
std::vector<std::string> summaryLines(const RunRecord& record, const TypedLines& typed, int width);

}  // namespace lifeexp
