// --answers: a file of answers by question id, one ID=ANSWER a line, so that
// a question skipped on a condition cannot shift the answers that follow.
// Blank lines and lines whose first non-blank character is "#" are ignored,
// and so is a UTF-8 byte order mark at the start (some editors write one).
// ANSWER is every byte after the "=" up to the line's end (LF or CR LF),
// typed as the bytes of a pipe are. An id given again answers its question
// when it is asked again after a refused answer.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lifeexp {

struct AnswerLine {
    int fileLine = 0;  // from 1
    int id = 0;
    std::string answer;
};

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct AnswersFile {
    std::vector<AnswerLine> answers;   // in the file's order
    std::optional<std::string> error;  // "line 3: ..." for a file that is not one
};

// Reads the text of an answers file; every id must be one of `questionIds`.
AnswersFile parseAnswers(std::string_view text, const std::set<int>& questionIds);

}  // namespace lifeexp
