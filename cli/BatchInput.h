// --batch's input: one respondent a row, read as it comes, a row at a time.
// Two forms, told apart by the first byte (after a UTF-8 byte order mark):
//   - JSON Lines when it is "{": each line one object whose keys name
//     questions (by name or id) and whose values are the answers, a string
//     as its text, a number as written, null for no answer;
//   - CSV (RFC 4180) otherwise: a header row naming a question in each
//     column (by name or id), then one row a respondent. A field may be
//     quoted, with "" for a quote inside; an empty field is no answer, a
//     quoted empty one ("") the empty answer.
// Lines end in LF or CR LF; blank lines are no rows and are not counted. A
// question named twice is answered again when it is asked again after a
// refused answer, as in an answers file. A row is at most kMaxRowBytes
// long: the rest of a longer one is read past without being kept, so that
// an endless line costs time and never memory.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/AnswersFile.h"

namespace lifeexp {

inline constexpr std::size_t kMaxRowBytes = 64 * 1024;

// One row: its answers in the order of its columns or keys, each with its
// place (the column, or the key's place in the object, from 1) as its line;
// or why it is not a row of answers.
struct Respondent {
    long row = 0;  // from 1
    std::vector<AnswerLine> answers;
    std::optional<std::string> problem;
};

// The bytes of a file descriptor, a buffer at a time.
class ByteInput {
public:
    explicit ByteInput(int fd) : fd_(fd), buffer_(new char[kSize]) {}

    // The next byte, or -1 at the end (or after a read error).
    int get() {
        if (next_ == size_ && !fill()) return -1;
        return static_cast<unsigned char>(buffer_[next_++]);
    }
    // The next byte without taking it, or -1.
    int peek() {
        if (next_ == size_ && !fill()) return -1;
        return static_cast<unsigned char>(buffer_[next_]);
    }
    // Takes `prefix` when the input begins with it.
    void skip(std::string_view prefix);
    // The errno of a read that failed; 0 when the input ended as a file does.
    int error() const { return error_; }

private:
    static constexpr std::size_t kSize = 64 * 1024;
    // Reads the next bytes in place of those all taken; false at the end.
    bool fill();
    // Reads what the descriptor gives next, up to `room` bytes at `at`; 0 at
    // its end or after a read error (kept).
    std::size_t readInto(char* at, std::size_t room);

    int fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t next_ = 0;
    std::size_t size_ = 0;
    bool ended_ = false;
    int error_ = 0;
};

class BatchInput {
public:
    enum class Form { Csv, JsonLines };

    explicit BatchInput(int fd) : bytes_(fd) {}

    // Finds the form and reads the CSV header; why the input is not a table
    // of respondents ("header column 2: ..."), or nothing.
    std::optional<std::string> start();
    // The next respondent; false at the end of the input.
    bool next(Respondent& respondent);

    Form form() const { return form_; }
    // What an answer's place counts: "column" or "key".
    std::string_view place() const { return form_ == Form::Csv ? "column" : "key"; }
    // The errno of a read that failed; 0 when the input ended as a file does.
    int readError() const { return bytes_.error(); }

private:
    struct Field {
        std::string text;
        bool quoted = false;
    };
    struct Record {
        std::vector<Field> fields;
        std::optional<std::string> problem;
    };

    // The next CSV record that is not a blank line; false at the end. One
    // longer than kMaxRowBytes is read to its end when `readPastBound`, so
    // that the next record follows; else left there.
    bool nextCsvRecord(Record& record, bool readPastBound);
    // One CSV record, possibly a blank line; false at the end.
    bool readCsvRecord(Record& record, bool readPastBound);
    // The next line that is not blank, without its line end; false at the end.
    bool nextLine(std::string& line, bool& tooLong);
    void csvRespondent(Record& record, Respondent& respondent) const;

    ByteInput bytes_;
    Form form_ = Form::Csv;
    std::vector<int> columns_;  // the question of each CSV column
    long rows_ = 0;
};

// The answers of one JSON Lines row, keyed by question; the problem when it
// is not one such object.
void readJsonRow(std::string_view line, Respondent& respondent);

}  // namespace lifeexp
