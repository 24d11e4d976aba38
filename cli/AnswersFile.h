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

// The most an answers file may hold, a thousand times a real one: a larger
// file is not one, and is not read into memory to find that out.
inline constexpr std::size_t kMaxAnswersFileBytes = std::size_t{1} << 20;

// Reads an answers file as its bytes come, a line at a time, and stops at the
// first line that is not one; each line must name one of the questions
// (questionnaire/Questions.h).
class AnswersParser {
public:
    // The next bytes of the file; false once the file is known to be bad.
    bool add(std::string_view bytes);
    // The file's end: its last line, if it has no line end, and the result.
    AnswersFile finish();

private:
    bool takeLine(std::string_view line);
    bool fail(const std::string& problem);

    AnswersFile file_;
    std::string partLine_;  // the bytes after the last line end
    std::size_t size_ = 0;
    int fileLine_ = 0;
};

// Reads the whole text of an answers file.
AnswersFile parseAnswers(std::string_view text);

}  // namespace lifeexp
