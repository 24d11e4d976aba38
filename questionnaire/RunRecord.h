// What a run did, recorded as its steps happen: every question asked, how
// its answer was read and the adjustment line that followed it, the person
// as read, the base and the final estimate. Script and the main flow fill it;
// a report or a summary of the run reads it. It holds what the questionnaire
// computed, never what was parsed back from the screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "real/Real.h"

namespace lifeexp {

// One adjustment line as printed.
struct AdjustmentRecord {
    int line = 0;
    // The fixed form's label ("+2=", "-0="), or the operand form's operator
    // text (" - 3x", "-", "+").
    std::string label;
    std::optional<Real> operand;  // the operand form's operand
    Real before;
    // What the line adds to the estimate: the fixed form's change (0 for the
    // unchanged form), the operand form's term with its sign (-3 for " - 3x"
    // with operand 1). None when a run-time stop came before it was worked out.
    std::optional<Real> change;
    std::optional<Real> after;  // none when a run-time stop came first
};

// How a text answer is read: by whether it begins with `letter` or its
// lower-case form, as `found` if it does and as `otherwise` if not.
struct LetterTest {
    char letter;
    std::string_view found;
    std::string_view otherwise;
};

enum class AnswerKind { Number, Text };

struct QuestionRecord {
    int line = 0;     // the question's id: the line number of its prompt
    int section = 0;  // 0 before the first section's heading, then 1 to 4
    AnswerKind kind = AnswerKind::Text;
    // The whole question: what was printed for it since the blank line before
    // it (or since its own lines began), then the prompt, with each run of
    // blanks as one blank.
    std::string text;
    bool answered = false;       // false while it is asked, and when the run ended at it
    std::optional<Real> number;  // a number answer as read
    // A text answer's test, and how the answer was read by it ("yes", "no",
    // "woman", "rural", "not married", ...).
    std::optional<LetterTest> test;
    std::string reading;
    // The line that followed the answer; none for a question whose answer
    // only decides what is asked next.
    std::optional<AdjustmentRecord> adjustment;
};

struct RunRecord {
    std::vector<std::string> sections;  // the headings, in order ("PART I:\tHEREDITY")
    std::vector<QuestionRecord> questions;
    std::optional<Real> age;
    std::optional<bool> woman;
    std::optional<Real> base;
    bool turnedAway = false;  // under 20: the run ended after the age
    std::optional<Real> finalEstimate;
};

// The title in a section's heading: what follows its tab ("HEREDITY").
inline std::string_view sectionTitle(std::string_view heading) {
    const std::size_t tab = heading.find('\t');
    return tab == std::string_view::npos ? heading : heading.substr(tab + 1);
}

}  // namespace lifeexp
