// The vocabulary the questionnaire is written in. Every step names its line
// number as its first argument, so that a run-time stop arising in it reports
// that line; a step that only works something out names it with at() first.
// Every question and every adjustment line passes through here, once, and
// is recorded as it happens (questionnaire/RunRecord.h) when the run is
// recorded at all.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/Console.h"
#include "questionnaire/RunRecord.h"
#include "questionnaire/State.h"
#include "real/Real.h"

namespace lifeexp {

// A fixed-form adjustment line: the label between the two estimates and the
// change that it earns. Without a change it is the unchanged form ("+0=" or
// "-0="), which prints the estimate twice.
struct Adjustment {
    int line;
    std::string_view label;
    std::optional<Real> change;
};

inline Adjustment earns(int line, std::string_view label, Real change) {
    return {line, label, change};
}
inline Adjustment unchanged(int line, std::string_view label) {
    return {line, label, std::nullopt};
}

// A text item or a number item (the number's text and one blank).
using PrintItem = std::variant<std::string_view, Real>;

class Script {
public:
    // `record` is filled as the run goes; with none, nothing is recorded and
    // the steps do only what shows on the screen.
    Script(Console& console, State& state, RunRecord* record)
        : console_(console), state_(state), record_(record) {}

    State& state() { return state_; }

    // The step being carried out, for a step that prints nothing.
    void at(int line) { state_.line = line; }

    // An empty line when called at the start of a line. What follows it
    // begins the next question's text.
    void blankLine(int line);
    // The same inside a question's text: what was printed before it is still
    // part of the next question.
    void blankLineWithinQuestion(int line);
    void textLine(int line, std::string_view text);
    // The items, then the end of the line.
    void printLine(int line, std::initializer_list<PrintItem> items);
    // The items, the row left open for what follows.
    void printItems(int line, std::initializer_list<PrintItem> items);
    // One text item, the row left open: the rule's dashes, printed one at a
    // time, come here without a list of items to walk.
    void printItem(int line, std::string_view text);
    void printTab(int line, int column);
    // A section's heading line: the sections that follow are counted from it.
    void heading(int line, std::string_view text);

    // The prompt, "? " and one answer line, asked again until it is read.
    std::string askText(int line, std::string_view prompt);
    Real askNumber(int line, std::string_view prompt);
    // As askText, refusing an empty answer as a malformed line is refused.
    std::string askNonEmptyText(int line, std::string_view prompt);

    // The answer tests (questionnaire/AnswerTests.h) on the latest text
    // answer; what they find is how the answer was read: "no" or "yes" for
    // isNo, the test's own words for firstLetterIs.
    bool isNo(std::string_view answer);
    bool firstLetterIs(std::string_view answer, const LetterTest& test);
    // How the latest answer was read, for an answer that the flow itself
    // tests: by `test`, which found its letter or not.
    void answerReadBy(const LetterTest& test, bool found);

    // The estimate starts from the base expectancy.
    void startEstimate(int line, Real base);

    // The adjustment line from column 10: the estimate, the label and the
    // estimate with the change; the estimate then takes the value shown.
    void applyAdjustment(const Adjustment& adjustment);

    // The operand form: the estimate, the operator text (" - 3x", "-" or "+"),
    // the operand with its own sign, "=", and the estimate with the change
    // added. The change (the operand with the operator's sign, or 3 times it
    // for " - 3x") is worked out only when the new value is about to be
    // printed, so that a stop in it (an "Overflow" from a huge answer) leaves
    // the line as printed so far.
    template <typename Change>
    void applyOperandAdjustment(int line, std::string_view operatorText, Real operand,
                                Change change) {
        beginOperandLine(line, operatorText, operand);
        endAdjustmentLine(change());
    }

private:
    // The question is recorded with what was printed for it.
    void beginQuestion(int line, std::string_view prompt, AnswerKind kind);
    // The question being asked was answered (with `number` for a number).
    void endQuestion(std::optional<Real> number);
    // What was printed, for the next question's text: only for a record.
    void noteLead(std::string_view text);
    void noteLead(std::initializer_list<PrintItem> items);
    void beginAdjustmentLine(int line);
    void beginOperandLine(int line, std::string_view operatorText, Real operand);
    // The estimate with `change` added, printed; the estimate takes it.
    void endAdjustmentLine(Real change);
    // The estimate printed again, unchanged.
    void endUnchangedLine();
    void printNewEstimate(Real newValue);

    Console& console_;
    State& state_;
    RunRecord* const record_;  // null: the run is not recorded
    // Printed since the last blank line: the next question's text. Kept only
    // when the run is recorded.
    std::string lead_;
    // The adjustment line being printed: the record of the question it
    // follows, or `unrecorded_` for one that follows no question; null when
    // the run is not recorded.
    AdjustmentRecord* adjustment_ = nullptr;
    std::optional<AdjustmentRecord> unrecorded_;
};

}  // namespace lifeexp
