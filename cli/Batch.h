// --batch: many respondents in one call. Each row of the input
// (cli/BatchInput.h) is run as --answers runs a file of the same answers,
// on a display that shows nothing, and gives one row of a CSV table on the
// output, written as soon as it is known:
//   row,ending,base,heredity,health_and_diet,education_and_occupation,lifestyle,estimate
// the row's number, how its run ended (as the report names it: "estimate",
// "under-20", "end-of-input", "break", "stop", "refused"; "bad" for a row
// that is not one and was not run), the base, each part's net change as
// --summary gives it (for each part the run completed), and the final
// estimate, each as the program prints it; a field is empty where the run
// did not get that far.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "cli/BatchInput.h"
#include "platform/ByteSink.h"

namespace lifeexp {

// The table's header row, with its line end.
std::string_view batchHeader();

struct BatchSettings {
    std::string inputName;  // as messages name it: "data.csv", "standard input"
    bool strict = false;    // a refused answer ends a row's run, and the row is bad
};

// Runs every respondent of `input` (whose start() has been read) and writes
// the table to `output`, a row at a time; each line for standard error (a
// bad row, --strict's verdict) goes to `tell`, without "lifeexp: ". Returns
// whether every row was good: read as a row of answers, and with --strict
// run to the estimate or the under-20 end. An output failure is
// OutputFailure.
bool runBatch(BatchInput& input, const BatchSettings& settings, ByteSink& output,
              const std::function<void(const std::string&)>& tell);

}  // namespace lifeexp
