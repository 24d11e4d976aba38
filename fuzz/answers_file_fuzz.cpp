// The answers-file parser on arbitrary text, with the questionnaire's own
// question ids and names.
//
// Input: the file's text.
//
// Invariants: a file that is refused is refused for its first bad line, in
// one line "line N: ..." of valid UTF-8 without control characters; the lines
// before it are all good and give the answers read so far; that line alone is
// refused in the same words. A file that is accepted gives one answer for
// each line that is not blank or a comment, each the line's own "QUESTION=ANSWER"
// (less a CR before its LF, and a byte order mark that begins the file), and
// its answers written out again as ID=ANSWER lines, and again as NAME=ANSWER
// lines, read back the same.
// Read in pieces (cut where the text's first bytes say, as a read() would
// cut it), the file gives exactly what it gives read whole.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/AnswersFile.h"
#include "cli/QuestionList.h"
#include "questionnaire/Questions.h"
#include "support/ShowableText.h"

namespace {

using namespace lifeexp;

[[noreturn]] void fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "answers_file_fuzz: %s\n--- file ---\n%.*s\n--- end ---\n", what,
                 static_cast<int>(text.size()), text.data());
    std::abort();
}

const std::set<int>& ids() {
    static const std::set<int> questionIds = lifeexp::questionIds();
    return questionIds;
}

// The question that `key` names, by its id in digits or its name.
bool names(std::string_view key, int id) {
    if (key == questionName(id)) return true;
    return !key.empty() && key.size() <= 4 &&
           key.find_first_not_of("0123456789") == std::string_view::npos &&
           std::stoi(std::string(key)) == id;
}

// The file's lines: split at LF, the last one kept when it is not empty.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos;) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Line `n` (from 1) less its CR before the LF, and less the byte order mark
// that the file may begin with.
std::string_view contentOf(const std::vector<std::string_view>& lines, std::size_t n) {
    std::string_view line = lines[n - 1];
    if (n == 1 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

// Blank (spaces and tabs) or a comment: a line that holds no answer.
bool holdsNoAnswer(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == '#';
}

bool sameAnswers(const std::vector<AnswerLine>& a, const std::vector<AnswerLine>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].answer != b[i].answer) return false;
    }
    return true;
}

void checkRefused(std::string_view text, const AnswersFile& file,
                  const std::vector<std::string_view>& lines) {
    const std::string& error = *file.error;
    if (!testing::isShowableText(error))
        fail("an error that is not one line of showable text", text);
    if (!error.starts_with("line ")) fail("an error that names no line", text);
    const std::size_t colon = error.find(": ");
    const std::string number = error.substr(5, colon - 5);
    if (colon == std::string::npos || number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string::npos || number[0] == '0') {
        fail("an error without a line number", text);
    }
    const std::size_t n = std::stoul(number);
    if (n > lines.size()) fail("an error naming a line past the end", text);

    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) start += lines[i].size() + 1;
    const AnswersFile before = parseAnswers(text.substr(0, start));
    if (before.error) fail("a bad line before the one named", text);
    if (!sameAnswers(before.answers, file.answers)) fail("answers other than those before", text);
    // The line alone, where it stands: the first line of a file, or else the
    // second after an empty one (not at the start, where a byte order mark
    // is skipped).
    const std::string where = n == 1 ? "" : "\n";
    const AnswersFile alone = parseAnswers(where + std::string(lines[n - 1]));
    if (!alone.error || *alone.error != (n == 1 ? "line 1" : "line 2") + error.substr(colon)) {
        fail("the line named is not refused alone in the same words", text);
    }
}

void checkAccepted(std::string_view text, const AnswersFile& file,
                   const std::vector<std::string_view>& lines) {
    std::size_t answerLines = 0;
    for (std::size_t n = 1; n <= lines.size(); ++n) {
        answerLines += holdsNoAnswer(contentOf(lines, n)) ? 0 : 1;
    }
    if (file.answers.size() != answerLines) fail("not one answer a line", text);

    std::string written;
    std::string named;
    int previous = 0;
    for (const AnswerLine& a : file.answers) {
        if (a.fileLine <= previous || a.fileLine > static_cast<int>(lines.size()))
            fail("answers out of the file's order", text);
        previous = a.fileLine;
        const std::string_view line = contentOf(lines, static_cast<std::size_t>(a.fileLine));
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || line.substr(equals + 1) != a.answer ||
            !names(line.substr(0, equals), a.id)) {
            fail("an answer that is not its line's", text);
        }
        if (!ids().contains(a.id)) fail("an id that no question has", text);
        if (a.answer.find_first_of("\r\n") != std::string::npos)
            fail("a line end inside an answer", text);
        written += std::to_string(a.id) + "=" + a.answer + "\n";
        named += std::string(questionName(a.id)) + "=" + a.answer + "\n";
    }
    const AnswersFile again = parseAnswers(written);
    if (again.error || !sameAnswers(again.answers, file.answers))
        fail("the answers written out by id do not read back the same", text);
    const AnswersFile byName = parseAnswers(named);
    if (byName.error || !sameAnswers(byName.answers, file.answers))
        fail("the answers written out by name do not read back the same", text);
}

}  // namespace

bool sameFile(const AnswersFile& a, const AnswersFile& b) {
    return a.error == b.error && sameAnswers(a.answers, b.answers);
}

// The text given to the parser in pieces of the lengths its own first bytes
// name (1 to 16), so that a line, a CR LF and the byte order mark are cut
// across pieces.
AnswersFile readInPieces(std::string_view text) {
    AnswersParser parser;
    for (std::size_t i = 0, at = 0; at < text.size(); ++i) {
        const std::size_t length =
            i < text.size() ? 1 + static_cast<std::uint8_t>(text[i]) % 16 : text.size();
        if (!parser.add(text.substr(at, length))) break;
        at += length;
    }
    return parser.finish();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact-sized copy, so that a read past the text is caught.
    const std::vector<char> copy(data, data + size);
    const std::string_view text(copy.data(), copy.size());
    const std::vector<std::string_view> lines = linesOf(text);
    const AnswersFile file = parseAnswers(text);
    if (!sameFile(readInPieces(text), file)) fail("read in pieces, the file reads otherwise", text);
    if (file.error) {
        checkRefused(text, file, lines);
    } else {
        checkAccepted(text, file, lines);
    }
    return 0;
}
