// --answers: a file of answers by question, one QUESTION=ANSWER a line, where
// QUESTION is the question's id (140) or its name (age), so that a question
// skipped on a condition cannot shift the answers that follow.
// Blank lines and lines whose first non-blank character is "#" are ignored,
// and so is a UTF-8 byte order mark at the start (some editors write one).
// ANSWER is every byte after the "=" up to the line's end (LF or CR LF),
// typed as the bytes of a pipe are. A question given again is answered
// again when it is asked again after a refused answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lifeexp {

struct AnswerLine {
    int fileLine = 0;  // from 1
    int id = 0;        // the question's id, whichever way the line named it
    std::string answer;
};

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct AnswersFile {
    std::vector<AnswerLine> answers;   // in the file's order
    std::optional<std::string> error;  // "line 3: ..." for a file that is not one
};

// Reads the text of an answers file; each line must name one of the
// questions (questionnaire/Questions.h).
AnswersFile parseAnswers(std::string_view text);

}  // namespace lifeexp
