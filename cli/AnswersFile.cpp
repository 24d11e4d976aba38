#include "cli/AnswersFile.h"

#include <optional>

#include "cli/Shown.h"
#include "questionnaire/Questions.h"

namespace lifeexp {

namespace {

bool onlyBlanks(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// A question's id or name: digits, lower-case letters and "_".
bool keyLike(std::string_view key) {
    return !key.empty() &&
           key.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz_") == std::string_view::npos;
}

std::string lineError(int fileLine, const std::string& problem) {
    return "line " + std::to_string(fileLine) + ": " + problem;
}

}  // namespace

AnswersFile parseAnswers(std::string_view text) {
    AnswersFile file;
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    int fileLine = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++fileLine;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (onlyBlanks(line)) continue;
        if (line[line.find_first_not_of(" \t")] == '#') continue;

        const std::size_t equals = line.find('=');
        const std::string_view key = line.substr(0, equals);
        if (equals == std::string_view::npos || !keyLike(key)) {
            file.error = lineError(fileLine, quotedForTerminal(line) + " is not QUESTION=ANSWER");
            return file;
        }
        const std::string_view answer = line.substr(equals + 1);
        // A CR inside would be Enter in the middle of the answer.
        if (answer.find('\r') != std::string_view::npos) {
            file.error = lineError(fileLine, "a carriage return inside the answer");
            return file;
        }
        const std::optional<NamedQuestion> question = findQuestion(key);
        if (!question) {
            const bool digits = key.find_first_not_of("0123456789") == std::string_view::npos;
            file.error =
                lineError(fileLine, (digits ? "no question has the id " : "no question is named ") +
                                        std::string(key));
            return file;
        }
        file.answers.push_back({fileLine, question->id, std::string(answer)});
    }
    return file;
}

}  // namespace lifeexp
