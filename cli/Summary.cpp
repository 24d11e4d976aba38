#include "cli/Summary.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "cli/PrintedNumber.h"
#include "cli/WrapText.h"
#include "console/FormatNumber.h"

namespace lifeexp {

namespace {

// A change as the summary shows it: "+1.5", "-8", "0".
std::string signedChange(const std::string& change) {
    return change == "0" || change.front() == '-' ? change : "+" + change;
}

// The change an adjustment line made, from the numbers it printed.
std::optional<std::string> changeOf(const AdjustmentRecord& adjustment) {
    if (!adjustment.after) return std::nullopt;
    return printedDifference(formatNumber(*adjustment.after).view(),
                             formatNumber(adjustment.before).view());
}

bool isNegative(const std::string& change) { return change.front() == '-'; }

// A change back in the number form, with its sign character.
std::string numberForm(const std::string& change) {
    return isNegative(change) ? change : " " + change;
}

// a > b for two changes.
bool greater(const std::string& a, const std::string& b) {
    const std::optional<std::string> d = printedDifference(numberForm(a), numberForm(b));
    return d && *d != "0" && !isNegative(*d);
}

// The answer that changed the estimate the most one way: its question (an
// index into the record) and the change.
struct Extreme {
    std::optional<std::size_t> question;
    std::string change;
};

struct Extremes {
    Extreme added;
    Extreme cost;
};

// The first of the largest gains and of the largest costs.
Extremes extremesOf(const RunRecord& record) {
    Extremes found;
    for (std::size_t i = 0; i < record.questions.size(); ++i) {
        const std::optional<AdjustmentRecord>& adjustment = record.questions[i].adjustment;
        const std::optional<std::string> change = adjustment ? changeOf(*adjustment) : std::nullopt;
        if (!change || *change == "0") continue;
        const bool negative = isNegative(*change);
        Extreme& extreme = negative ? found.cost : found.added;
        const bool further =
            negative ? greater(extreme.change, *change) : greater(*change, extreme.change);
        if (!extreme.question || further) extreme = {i, *change};
    }
    return found;
}

// The estimate after a section's last adjustment line less the one before its
// first: "+1.5", "0".
std::string netChange(const RunRecord& record, int section) {
    const AdjustmentRecord* first = nullptr;
    const AdjustmentRecord* last = nullptr;
    for (const QuestionRecord& q : record.questions) {
        if (q.section != section || !q.adjustment) continue;
        if (first == nullptr) first = &*q.adjustment;
        last = &*q.adjustment;
    }
    if (first == nullptr || !last->after) return "0";
    return signedChange(
        printedDifference(formatNumber(*last->after).view(), formatNumber(first->before).view())
            .value_or("0"));
}

// "Added the most years: +3, How many drinks do you have a day? 2", with
// the answer as typed.
std::string describe(const Extreme& extreme, std::string_view what, const RunRecord& record,
                     const TypedLines& typed) {
    const std::string answer = typed.of(*extreme.question).answer.value_or("");
    return std::string(what) + ": " + signedChange(extreme.change) + ", " +
           record.questions[*extreme.question].text + "? " + answer;
}

}  // namespace

std::vector<std::string> summaryLines(const RunRecord& record, const TypedLines& typed, int width) {
    std::vector<std::string> lines;
    // Shorter than the row: a line that fills it would leave an empty row.
    const auto add = [&](std::string_view text) {
        wrapWords(lines, text, static_cast<std::size_t>(width - 1));
    };
    add("Summary of the estimate");
    if (record.base) add("Base life expectancy: " + printedNumber(*record.base));
    for (std::size_t section = 1; section <= record.sections.size(); ++section) {
        add(std::string(sectionTitle(record.sections[section - 1])) + ": " +
            netChange(record, static_cast<int>(section)));
    }
    const Extremes extremes = extremesOf(record);
    add(extremes.added.question ? describe(extremes.added, "Added the most years", record, typed)
                                : "No answer added years.");
    add(extremes.cost.question ? describe(extremes.cost, "Cost the most years", record, typed)
                               : "No answer cost years.");
    return lines;
}

}  // namespace lifeexp
