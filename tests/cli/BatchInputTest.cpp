// --batch's input: a JSON Lines row's answers or the problem that names it
// (escapes, numbers as written, what JSON does not allow); CSV rows read
// across reads of any size; and the table's part columns, which must name
// the parts the questionnaire prints.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <string>
#include <thread>
#include <vector>

#include "cli/AnsweredRun.h"
#include "cli/Batch.h"
#include "cli/BatchInput.h"
#include "cli/NoDisplay.h"
#include "cli/QuestionList.h"

namespace lifeexp {
namespace {

// "place:id=answer" for each answer, or "problem".
std::string described(const Respondent& r) {
    // A problem takes the place of the answers, so whatever the row holds beside it is not
    // compared.
    if (r.problem) return *r.problem;
    std::string text;
    for (const AnswerLine& a : r.answers) {
        text += (text.empty() ? "" : " ") + std::to_string(a.fileLine) + ":" +
                std::to_string(a.id) + "=" + a.answer;
    }
    return text;
}

TEST(BatchInput, JsonRowsAndTheirProblems) {
    const struct {
        std::string line;
        std::string read;
    } cases[] = {
        {R"({"age": 41, "sex": "m"})", "1:140=41 2:170=m"},
        {" \t{ \"0140\" :\"41\" , \"170\":\"f\" } ", "1:140=41 2:170=f"},
        {"{}", ""},
        // Numbers as written, typed as they stand.
        {R"({"age": -0, "mother": 1.5e+3, "father": 8E1})", "1:140=-0 2:470=1.5e+3 3:520=8E1"},
        // Null is no answer, but keeps its place.
        {R"({"age": null, "sex": "m"})", "2:170=m"},
        // A question given twice: both answers, in order.
        {R"({"age": "x", "age": 41})", "1:140=x 2:140=41"},
        {R"({"sex": "\"m\"\\\/\b\f\t"})", "1:170=\"m\"\\/\b\f\t"},
        {R"({"sex": "\u00e9\u20ac\ud83d\ude00"})", "1:170=\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"{\"sex\": \"\xff raw bytes\"}", "1:170=\xff raw bytes"},
        {R"({"sex": "\ud83d"})", "byte 10: an escape that is not one in JSON"},
        {R"({"sex": "\ude00x"})", "byte 10: an escape that is not one in JSON"},
        {R"({"sex": "\x"})", "byte 10: an escape that is not one in JSON"},
        {R"({"sex": "\u12G4"})", "byte 10: an escape that is not one in JSON"},
        {"{\"sex\": \"a\tb\"}",
         "byte 11: a control character inside a string (write it as an escape)"},
        {R"({"sex": "m)", "byte 11: a string that is not closed"},
        {R"({"age": 01})", "byte 9: a number that is not one in JSON"},
        {R"({"age": 1.})", "byte 9: a number that is not one in JSON"},
        {R"({"age": .5})", "byte 9: the value of \"age\" is not a string, a number or null"},
        {R"({"age": -})", "byte 9: a number that is not one in JSON"},
        {R"({"age": 1e})", "byte 9: a number that is not one in JSON"},
        {R"({"age": [41]})", "byte 9: the value of \"age\" is not a string, a number or null"},
        {R"({"age": {"x": 1}})", "byte 9: the value of \"age\" is not a string, a number or null"},
        {R"({"age": 41,})", "byte 12: expected a string"},
        {R"({"age" 41})", "byte 8: expected : after a key"},
        {R"({age: 41})", "byte 2: expected a string"},
        {R"({"age": 41} x)", "byte 13: text after the object"},
        {R"({"age": 41)", "byte 11: expected , or } after a value"},
        {R"({"sex": "m\r"})", "byte 2: a line end inside the answer to \"sex\""},
        {R"({"14": 41})", "byte 2: \"14\" names no question"},
        {R"("age")", "byte 1: a line of JSON Lines is one object, which begins with {"},
    };
    for (const auto& c : cases) {
        // A new object for each line, so nothing of one case can reach the next.
        Respondent respondent;
        readJsonRow(c.line, respondent);
        EXPECT_EQ(described(respondent), c.read) << c.line;
    }
}

// The respondents of `text`, written to a pipe in pieces of `piece` bytes
// by another thread as the reader reads, so that rows span reads.
std::vector<std::string> respondentsOf(const std::string& text, std::size_t piece) {
    int ends[2];
    // No test expects this text, so a failed pipe shows as a failed comparison.
    if (pipe(ends) != 0) return {"no pipe"};
    std::thread writer([&] {
        for (std::size_t at = 0; at < text.size(); at += piece) {
            const std::size_t n = std::min(piece, text.size() - at);
            if (write(ends[1], text.data() + at, n) != static_cast<ssize_t>(n)) break;
        }
        // Closing the write end is what gives the reader its end of input; with it open, the read
        // after the last row would wait forever. It also runs when a write fails.
        close(ends[1]);
    });
    std::vector<std::string> read;
    BatchInput input(ends[0]);
    if (const auto problem = input.start()) read.push_back("header " + *problem);
    // One object takes every row, so the tests also show that a row's problem does not stay for
    // the next: in the CSV table a good row follows a bad one.
    Respondent respondent;
    while (input.next(respondent)) read.push_back(described(respondent));
    // The thread uses text, piece and ends by reference, so it must finish before they go. Joining
    // before the read end closes also keeps a late write from raising SIGPIPE.
    writer.join();
    close(ends[0]);
    return read;
}

TEST(BatchInput, CsvRowsAcrossReadsOfAnySize) {
    // The header names question 140 twice, as age and as 140, and both columns count. An empty
    // field is no answer, but a quoted empty one is an empty answer: the last row gives 2:170= and
    // nothing for column 3. That row has no line end.
    const std::string table =
        "\xEF\xBB\xBF"
        "age,sex,140,\"mother\"\r\n"
        "x,m,41,80\r\n"
        "\"\"\"41\"\"\",\"m\r\n\",,\n"
        "\"a,b\",\"\",,\"\"\"\"";
    const std::vector<std::string> expected = {
        "1:140=x 2:170=m 3:140=41 4:470=80",
        "column 2: a line end inside the answer",
        "1:140=a,b 2:170= 4:470=\"",
    };
    // The table is 67 bytes long: writes of 1 byte split the byte order mark, the line ends and
    // the doubled quotes, 64 leaves the last three bytes for a second write, and 100000 sends it
    // whole.
    for (const std::size_t piece : {1, 2, 3, 7, 64, 100000}) {
        EXPECT_EQ(respondentsOf(table, piece), expected) << piece << "-byte writes";
    }
    // Lines that are empty or blank give no row. The last object stops after 9 bytes, so its
    // problem is at byte 10, one past the end.
    EXPECT_EQ(respondentsOf("{\"age\": 41}\n\n  \n{\"age\": 4", 1),
              (std::vector<std::string>{"1:140=41", "byte 10: expected , or } after a value"}));
}

TEST(BatchInput, AFinalCarriageReturnAloneEndsTheLastRow) {
    // With the return taken as text, the second answer would be "m\r" instead of "m".
    const std::vector<std::string> one = {"1:140=41 2:170=m"};
    for (const char* table :
         {"age,sex\r\n41,m\r", "age,sex\r\n41,\"m\"\r", "{\"age\": 41, \"sex\": \"m\"}\r"}) {
        EXPECT_EQ(respondentsOf(table, 3), one) << table;
    }
}

TEST(BatchInput, TheTablesPartColumnsNameThePartsOfTheQuestionnaire) {
    // A run to the estimate, which prints every part's heading.
    std::vector<AnswerLine> answers;
    for (const QuestionRecord& q : everyQuestion()) {
        answers.push_back({0, q.line,
                           q.line == 140                  ? "40"
                           : q.kind == AnswerKind::Number ? "0"
                                                          : "no"});
    }
    NoDisplay nowhere(80);
    const RunRecord record = runAnswered(nowhere, answers, {}).result.record;
    ASSERT_EQ(record.sections.size(), 4u);
    std::vector<std::string> parts;
    for (const std::string& heading : record.sections) {
        std::string column;
        for (const char c : sectionTitle(heading)) {
            column +=
                c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        parts.push_back(column);
    }
    const std::string header(batchHeader());
    std::vector<std::string> columns;
    // Each turn cuts one name and steps over its separator. The header must end with a line end:
    // without one, end would be npos, end + 1 would be 0, and the loop would start over.
    for (std::size_t at = 0; at < header.size();) {
        const std::size_t end = header.find_first_of(",\n", at);
        columns.push_back(header.substr(at, end - at));
        at = end + 1;
    }
    // The parts stand between the first three columns and the last one, in the order the run
    // prints them: 3 + 4 + 1 makes the 8 below.
    EXPECT_EQ(std::vector<std::string>(columns.begin() + 3, columns.end() - 1), parts);
    EXPECT_EQ(columns.size(), 8u);
}

}  // namespace
}  // namespace lifeexp
