/*
 * Splits the incoming bytes into lines and turns each QUESTION=ANSWER line into an answer with its
 * question's id, in the file's order. add() may be given pieces cut anywhere and carries an
 * unfinished line over to the next call; finish() takes the last line and hands the result out.
 * The first problem is kept as the error, and add() then refuses the rest.
 */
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

// A bad line is quoted in its message up to here: enough to find it by.
constexpr std::size_t kQuotedLineBytes = 60;

}  // namespace

bool AnswersParser::add(std::string_view bytes) {
    if (file_.error) return false;
    size_ += bytes.size();
    // Checked before the new bytes are kept, so the bound also holds for one endless line with no
    // line end.
    if (size_ > kMaxAnswersFileBytes) {
        file_.error = "is larger than 1 MiB; an answers file has a line for each question";
        return false;
    }
    for (std::size_t end = bytes.find('\n'); end != std::string_view::npos;
         end = bytes.find('\n')) {
        bool taken = false;
        if (partLine_.empty()) {
            taken = takeLine(bytes.substr(0, end));
        } else {
            // A line cut between two calls is joined first: "14" and then "0=3" with its line end
            // are taken as 140=3.
            partLine_.append(bytes.substr(0, end));
            taken = takeLine(partLine_);
            partLine_.clear();
        }
        if (!taken) return false;
        bytes.remove_prefix(end + 1);
    }
    partLine_.append(bytes);
    return true;
}

AnswersFile AnswersParser::finish() {
    if (!file_.error && !partLine_.empty()) takeLine(partLine_);
    partLine_.clear();
    // The result is moved out, so the parser is not used again after this.
    return std::move(file_);
}

bool AnswersParser::takeLine(std::string_view line) {
    // Blank lines and comments count too, so that a message gives the line an editor shows.
    ++fileLine_;
    if (fileLine_ == 1 && line.starts_with(kByteOrderMark))
        line.remove_prefix(kByteOrderMark.size());
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (onlyBlanks(line)) return true;
    if (line[line.find_first_not_of(" \t")] == '#') return true;

    const std::size_t equals = line.find('=');
    const std::string_view key = line.substr(0, equals);
    // Without an "=" the key is the whole line. No blank may stand before the "=": in "age =30"
    // the key is "age ", which fails.
    if (equals == std::string_view::npos || !keyLike(key)) {
        return fail(quotedBeginning(line, kQuotedLineBytes) + " is not QUESTION=ANSWER");
    }
    const std::string_view answer = line.substr(equals + 1);
    // A CR inside would be Enter in the middle of the answer.
    if (answer.find('\r') != std::string_view::npos) {
        return fail("a carriage return inside the answer");
    }
    const std::optional<NamedQuestion> question = findQuestion(key);
    if (!question) {
        const bool digits = key.find_first_not_of("0123456789") == std::string_view::npos;
        const std::string shown(key.substr(0, kQuotedLineBytes));
        return fail((digits ? "no question has the id " : "no question is named ") + shown +
                    (key.size() > kQuotedLineBytes ? "..." : ""));
    }
    file_.answers.push_back({fileLine_, question->id, std::string(answer)});
    return true;
}

bool AnswersParser::fail(const std::string& problem) {
    file_.error = "line " + std::to_string(fileLine_) + ": " + problem;
    return false;
}

AnswersFile parseAnswers(std::string_view text) {
    AnswersParser parser;
    parser.add(text);
    return parser.finish();
}

}  // namespace lifeexp
