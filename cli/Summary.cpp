#include "cli/Summary.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "cli/PrintedNumber.h"
#include "cli/WrapText.h"
#include "console/FormatNumber.h"
#include "questionnaire/Questions.h"

namespace lifeexp {

namespace {

// An answer that an adjustment line scored: its question (an index into the
// record) and the change the line made.
struct Scored {
    std::size_t question;
    Real change;
};

// Every scored answer, the largest change first; equal changes in the order
// they were asked.
std::vector<Scored> scoredAnswers(const RunRecord& record) {
    std::vector<Scored> scored;
    for (std::size_t i = 0; i < record.questions.size(); ++i) {
        const std::optional<AdjustmentRecord>& adjustment = record.questions[i].adjustment;
        if (adjustment && adjustment->change) scored.push_back({i, *adjustment->change});
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const Scored& a, const Scored& b) { return a.change > b.change; });
    return scored;
}

// The answer to the question (an index into the record) as typed.
std::string answerTyped(const TypedLines& typed, std::size_t question) {
    return typed.of(question).answer.value_or("");
}

// "How many drinks do you have a day? 2": the question and the answer as typed.
std::string questionAndAnswer(const RunRecord& record, const TypedLines& typed,
                              std::size_t question) {
    return record.questions[question].text + "? " + answerTyped(typed, question);
}

// Spelled out up to ten: "a tie of three answers".
std::string countInWords(std::size_t n) {
    static constexpr std::string_view kWords[] = {"zero", "one",   "two",   "three", "four", "five",
                                                  "six",  "seven", "eight", "nine",  "ten"};
    return n < std::size(kWords) ? std::string(kWords[n]) : std::to_string(n);
}

}  // namespace

std::string sectionChange(const RunRecord& record, int section) {
    const AdjustmentRecord* first = nullptr;
    const AdjustmentRecord* last = nullptr;
    for (const QuestionRecord& q : record.questions) {
        if (q.section != section || !q.adjustment) continue;
        if (first == nullptr) first = &*q.adjustment;
        last = &*q.adjustment;
    }
    if (first == nullptr || !last->after) return "0";
    const std::string change =
        printedDifference(formatNumber(*last->after).view(), formatNumber(first->before).view())
            .value_or("0");
    return change == "0" || change.front() == '-' ? change : "+" + change;
}

std::vector<std::string> summaryLines(const RunRecord& record, const TypedLines& typed, int width) {
    std::vector<std::string> lines;
    // Shorter than the row: a line that fills it would leave an empty row.
    const auto rowWidth = static_cast<std::size_t>(width - 1);
    const auto add = [&](std::string_view text, std::string_view first = "",
                         std::string_view rest = "  ") {
        wrapWords(lines, text, rowWidth, first, rest);
    };
    add("Summary of the estimate");
    if (record.base) add("Base life expectancy: " + printedNumber(*record.base));
    for (std::size_t section = 1; section <= record.sections.size(); ++section) {
        add(std::string(sectionTitle(record.sections[section - 1])) + ": " +
            sectionChange(record, static_cast<int>(section)));
    }

    const std::vector<Scored> scored = scoredAnswers(record);
    // The answers whose change equals the most extreme one, in the order asked.
    const auto extreme = [&](std::string_view what, std::string_view none, bool gains) {
        const auto isScoring = [&](const Scored& s) {
            return gains ? s.change > real(0) : s.change < real(0);
        };
        std::vector<std::size_t> tied;
        std::optional<Real> most;
        for (const Scored& s : scored) {
            if (!isScoring(s)) continue;
            if (!most || (gains ? s.change > *most : s.change < *most)) {
                most = s.change;
                tied.clear();
            }
            if (s.change == *most) tied.push_back(s.question);
        }
        if (!most) {
            add(none);
            return;
        }
        std::sort(tied.begin(), tied.end());
        const std::string change = signedNumber(*most);
        if (tied.size() == 1) {
            add(std::string(what) + ": " + change + ", " +
                questionAndAnswer(record, typed, tied.front()));
            return;
        }
        add(std::string(what) + ": " + change + " each, a tie of " + countInWords(tied.size()) +
            " answers:");
        for (const std::size_t question : tied) {
            add(questionAndAnswer(record, typed, question), "  ", "    ");
        }
    };
    extreme("Added the most years", "No answer added years.", true);
    extreme("Cost the most years", "No answer cost years.", false);

    // Each by its question's name: "  +1.5 calm: 1.5".
    add("Every scored answer, the largest change first:");
    for (const Scored& s : scored) {
        const QuestionRecord& q = record.questions[s.question];
        add(signedNumber(s.change) + " " + std::string(questionName(q.line)) + ": " +
                answerTyped(typed, s.question),
            "  ", "    ");
    }
    return lines;
}

}  // namespace lifeexp
