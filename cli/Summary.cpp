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

// The title of a heading: what follows its tab.
std::string_view titleOf(std::string_view heading) {
    const std::size_t tab = heading.find('\t');
    return tab == std::string_view::npos ? heading : heading.substr(tab + 1);
}

struct Extreme {
    const QuestionRecord* question = nullptr;
    std::size_t index = 0;
    std::string change;
};

// "+3: How many drinks do you have a day? 2", with the answer as typed.
std::string describe(const Extreme& extreme, std::string_view what,
                     const std::vector<EnteredLine>& typed) {
    std::string answer;
    for (const EnteredLine& line : typed) {
        if (line.question == extreme.index && !line.refused) answer = line.text;
    }
    return std::string(what) + ": " + signedChange(extreme.change) + ", " + extreme.question->text +
           "? " + answer;
}

}  // namespace

std::vector<std::string> summaryLines(const RunRecord& record,
                                      const std::vector<EnteredLine>& typed, int width) {
    std::vector<std::string> lines;
    // Shorter than the row: a line that fills it would leave an empty row.
    const auto addWrapped = [&](std::vector<std::string>& to, std::string_view text, int w) {
        wrapWords(to, text, static_cast<std::size_t>(w - 1));
    };
    addWrapped(lines, "Summary of the estimate", width);
    if (record.base)
        addWrapped(lines, "Base life expectancy: " + printedNumber(*record.base), width);

    Extreme added;
    Extreme cost;
    for (std::size_t section = 1; section <= record.sections.size(); ++section) {
        const AdjustmentRecord* first = nullptr;
        const AdjustmentRecord* last = nullptr;
        for (std::size_t i = 0; i < record.questions.size(); ++i) {
            const QuestionRecord& q = record.questions[i];
            if (static_cast<std::size_t>(q.section) != section || !q.adjustment) continue;
            if (first == nullptr) first = &*q.adjustment;
            last = &*q.adjustment;
            const std::optional<std::string> change = changeOf(*q.adjustment);
            if (!change || *change == "0") continue;
            Extreme& extreme = isNegative(*change) ? cost : added;
            const bool further = isNegative(*change) ? greater(extreme.change, *change)
                                                     : greater(*change, extreme.change);
            if (extreme.question == nullptr || further) extreme = {&q, i, *change};
        }
        std::string net = "no change";
        if (first != nullptr && last->after) {
            const std::optional<std::string> change = printedDifference(
                formatNumber(*last->after).view(), formatNumber(first->before).view());
            net = change ? signedChange(*change) : "unknown";
        }
        addWrapped(lines, std::string(titleOf(record.sections[section - 1])) + ": " + net, width);
    }
    addWrapped(
        lines,
        added.question ? describe(added, "Added the most years", typed) : "No answer added years.",
        width);
    addWrapped(
        lines,
        cost.question ? describe(cost, "Cost the most years", typed) : "No answer cost years.",
        width);
    return lines;
}

}  // namespace lifeexp
