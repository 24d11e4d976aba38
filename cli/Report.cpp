/*
 * Turns a finished run into one JSON object by joining strings. reportJson() writes the fields of
 * the run as a whole and calls a helper for each question, which pairs the record's question with
 * the lines typed at the same index. Values the run never reached are written as a bare null,
 * while numbers and texts are quoted. The helpers return finished JSON, so their results must not
 * be quoted or escaped again.
 */
#include "cli/Report.h"

#include <cstdint>
#include <optional>
#include <string>

#include "Version.h"
#include "cli/PrintedNumber.h"
#include "frame/Frame.h"
#include "platform/Cp437.h"
#include "questionnaire/Questions.h"

namespace lifeexp {

// Only the quote and the backslash need an escape: a control code such as a newline byte is
// replaced by its glyph and never reaches the JSON raw. The unsigned code matters for bytes from
// 128, which are negative where char is signed.
std::string screenString(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto code = static_cast<std::uint8_t>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (code < 32 || code >= 127) {
            // Control codes show as glyphs too (1 is ☺); 0 shows as a blank.
            appendCp437Glyph(out, code);
        } else {
            out += c;
        }
    }
    return out + "\"";
}

namespace {

// No escaping is needed, as a printed number holds only digits, a sign, a point and an E.
std::string numberString(Real value) { return "\"" + printedNumber(value) + "\""; }

std::string signedString(Real change) { return "\"" + signedNumber(change) + "\""; }

// `write` must return a std::string of complete JSON, quotes included; the bare "null" is
// converted to the same type.
template <typename T, typename Write>
std::string orNull(const std::optional<T>& value, Write write) {
    return value ? write(*value) : "null";
}

// `indent` is the column of the closing brace; the fields stand two blanks further in. The opening
// brace follows the key on its line, so it gets no indent.
std::string adjustmentJson(const AdjustmentRecord& a, const std::string& indent) {
    std::string label = a.label;
    // The operand form's operator text as its symbol: " - 3x" is "- 3x".
    while (!label.empty() && label.front() == ' ') label.erase(0, 1);
    return "{\n" + indent + "  \"line\": " + std::to_string(a.line) + ",\n" + indent +
           "  \"label\": " + screenString(label) + ",\n" + indent +
           "  \"operand\": " + orNull(a.operand, numberString) + ",\n" + indent +
           "  \"change\": " + orNull(a.change, signedString) + ",\n" + indent +
           "  \"before\": " + numberString(a.before) + ",\n" + indent +
           "  \"after\": " + orNull(a.after, numberString) + "\n" + indent + "}";
}

// The title of section `section` (from 1); null for none.
std::string sectionJson(const RunRecord& record, int section) {
    if (section < 1 || section > static_cast<int>(record.sections.size())) return "null";
    return screenString(sectionTitle(record.sections[static_cast<std::size_t>(section - 1)]));
}

// `index` must be valid in the record; the same number selects the lines typed at that question.
std::string questionJson(const RunResult& run, std::size_t index) {
    const QuestionRecord& q = run.record.questions[index];
    const QuestionLines& lines = run.typed.of(index);
    std::string refused;
    for (const std::string& line : lines.refused) {
        refused += (refused.empty() ? "" : ", ") + screenString(line);
    }
    // Both conditions are needed: a line typed at a question that the record does not hold as
    // answered is not reported as its answer.
    const std::string answer = q.answered && lines.answer ? screenString(*lines.answer) : "null";
    std::string read = "null";
    // A numeric answer is shown as the number the program took, which may differ from the typed
    // text in "answer"; a text answer is shown by its reading.
    if (q.answered) read = q.number ? numberString(*q.number) : screenString(q.reading);
    const std::string in = "      ";
    return "    {\n" + in + "\"id\": " + std::to_string(q.line) + ",\n" + in + "\"name\": \"" +
           std::string(questionName(q.line)) + "\",\n" + in +
           "\"section\": " + sectionJson(run.record, q.section) + ",\n" + in +
           "\"question\": " + screenString(q.text) + ",\n" + in +
           "\"kind\": " + (q.kind == AnswerKind::Number ? "\"number\"" : "\"text\"") + ",\n" + in +
           "\"refused\": [" + refused + "],\n" + in +
           "\"refusals\": " + std::to_string(lines.refusals) + ",\n" + in +
           "\"answer\": " + answer + ",\n" + in + "\"read\": " + read + ",\n" + in +
           "\"adjustment\": " + (q.adjustment ? adjustmentJson(*q.adjustment, in) : "null") +
           "\n    }";
}

// The code and line mean something only for a stop. For other endings they may still hold their
// defaults, Overflow and 0, so they are left out.
std::string endingJson(const RunEnding& ending) {
    std::string json = "{\"kind\": \"" + std::string(endingName(ending.kind)) + "\"";
    if (ending.kind == EndingKind::Stop) {
        json += ", \"message\": " + screenString(stopMessage(ending.code)) +
                ", \"line\": " + std::to_string(ending.line);
    }
    return json + "}";
}

}  // namespace

std::string reportJson(const RunResult& run, int width) {
    const RunRecord& record = run.record;
    std::string questions;
    for (std::size_t i = 0; i < record.questions.size(); ++i) {
        questions += (i == 0 ? "\n" : ",\n") + questionJson(run, i);
    }
    // With questions, the closing bracket goes on a line of its own; without them the list is
    // written as "[]".
    if (!questions.empty()) questions += "\n  ";
    const auto sex = [](bool woman) { return std::string(woman ? "\"woman\"" : "\"man\""); };
    return "{\n"
           "  \"program\": \"lifeexp\",\n"
           "  \"version\": \"" +
           std::string(kVersion) +
           "\",\n"
           "  \"format\": " +
           std::to_string(kReportFormat) +
           ",\n"
           "  \"width\": " +
           std::to_string(width) + ",\n  \"ending\": " + endingJson(run.ending) +
           ",\n  \"age\": " + orNull(record.age, numberString) +
           ",\n  \"sex\": " + orNull(record.woman, sex) +
           ",\n  \"base\": " + orNull(record.base, numberString) + ",\n  \"questions\": [" +
           questions + "],\n  \"final\": " + orNull(record.finalEstimate, numberString) + "\n}\n";
}

}  // namespace lifeexp
