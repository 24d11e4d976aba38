// --batch's reader on arbitrary input, CSV or JSON Lines as its first byte
// says, with the questionnaire's own question names and ids.
//
// Input: the file's bytes.
//
// Invariants: a header that is refused, and every bad row, is named in one
// line of valid UTF-8 without control characters (it goes to the user's
// terminal); rows are numbered 1, 2, 3, ...; a bad row has no answers; a good
// row's answers each name a question, hold no line end, stand in places
// that only grow, and hold fewer bytes than a row may; and a good row's
// answers written out again as a JSON Lines object, keyed by id, with every
// byte that JSON must escape escaped, read back the same.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/BatchInput.h"
#include "questionnaire/Questions.h"
#include "support/ShowableText.h"

namespace {

using namespace lifeexp;

[[noreturn]] void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "batch_input_fuzz: %s\n--- detail ---\n%.*s\n--- end ---\n", what,
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// The answers as "id=answer" lines, to compare.
std::string listed(const Respondent& r) {
    std::string text;
    for (const AnswerLine& a : r.answers) text += std::to_string(a.id) + "=" + a.answer + "\n";
    return text;
}

// The answers as one JSON object, keyed by id.
std::string asJson(const Respondent& r) {
    std::string json = "{";
    for (const AnswerLine& a : r.answers) {
        json += (json.size() > 1 ? ", \"" : "\"") + std::to_string(a.id) + "\": \"";
        for (const char c : a.answer) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                json += '\\';
                json += c;
            } else if (byte < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", byte);
                json += escape;
            } else {
                json += c;
            }
        }
        json += '"';
    }
    return json + "}";
}

void check(const Respondent& r, long expectedRow) {
    if (r.row != expectedRow) fail("rows out of order", std::to_string(r.row));
    if (r.problem) {
        if (!testing::isShowableText(*r.problem)) fail("a row's problem not showable", *r.problem);
        if (!r.answers.empty()) fail("a bad row with answers", *r.problem);
        return;
    }
    std::size_t bytes = 0;
    int place = 0;
    for (const AnswerLine& a : r.answers) {
        if (!findQuestion(std::to_string(a.id))) fail("an answer to no question", listed(r));
        if (a.answer.find_first_of("\r\n") != std::string::npos) fail("a line end", listed(r));
        if (a.fileLine <= place) fail("places that do not grow", listed(r));
        place = a.fileLine;
        bytes += a.answer.size();
    }
    if (bytes > kMaxRowBytes) fail("a row longer than a row may be", listed(r));
    Respondent again;
    readJsonRow(asJson(r), again);
    if (again.problem) fail("written as JSON, a row that is not one", *again.problem);
    if (listed(again) != listed(r)) fail("written as JSON, other answers", asJson(r));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = memfd_create("batch", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (write(fd, data, size) != static_cast<ssize_t>(size) || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return 0;
    }
    BatchInput input(fd);
    if (const auto problem = input.start()) {
        if (!testing::isShowableText(*problem)) fail("a header's problem not showable", *problem);
    } else {
        Respondent respondent;
        for (long row = 1; input.next(respondent); ++row) check(respondent, row);
    }
    close(fd);
    return 0;
}
