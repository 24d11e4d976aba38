/*
 * Turns a stream of bytes into respondents, one row at a time, from either CSV or JSON Lines.
 * start() must run first: it skips a byte order mark, tells the two forms apart by a first byte of
 * { and, for CSV, turns the header into question ids. Each next() then reads one row and fills in
 * its answers or its problem. Both forms draw on the same buffered byte input, and a bad or
 * overlong row is still read to its end, so that the next row starts where it should.
 */
#include "cli/BatchInput.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "cli/Shown.h"
#include "platform/WaitingRead.h"
#include "questionnaire/Questions.h"

namespace lifeexp {

namespace {

// A key or a header field as a message quotes it: enough of it to find it by.
std::string quotedKey(std::string_view text) { return quotedBeginning(text, 40); }

std::string tooLong() { return "longer than " + std::to_string(kMaxRowBytes) + " bytes"; }

bool hasLineEnd(std::string_view answer) {
    return answer.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

std::size_t ByteInput::readInto(char* at, std::size_t room) {
    // Once the input has ended or failed it is not read again. A failure returns 0 as an end does,
    // and differs only in setting error_.
    if (ended_) return 0;
    const ssize_t n = waitingRead(fd_, at, room);
    if (n > 0) return static_cast<std::size_t>(n);
    if (n < 0) error_ = errno;
    ended_ = true;
    return 0;
}

bool ByteInput::fill() {
    next_ = 0;
    size_ = readInto(buffer_.get(), kSize);
    return size_ > 0;
}

void ByteInput::skip(std::string_view prefix) {
    // Only at the start: what is unread is moved up, and more read behind it,
    // until the prefix is there or cannot be.
    while (size_ - next_ < prefix.size() && !ended_) {
        // A pipe may give the prefix in pieces: with one byte of three there, that byte moves to
        // the front and the next read goes in at offset 1.
        const std::size_t left = size_ - next_;
        std::memmove(buffer_.get(), buffer_.get() + next_, left);
        next_ = 0;
        size_ = left + readInto(buffer_.get() + left, kSize - left);
    }
    if (std::string_view(buffer_.get() + next_, size_ - next_).starts_with(prefix)) {
        next_ += prefix.size();
    }
}

std::optional<std::string> BatchInput::start() {
    bytes_.skip(kByteOrderMark);
    // Only peeked at, so the { is still there when the first row is read.
    if (bytes_.peek() == '{') {
        form_ = Form::JsonLines;
        return std::nullopt;
    }
    Record header;
    // A header too long to be one is given up at the bound: read to its end,
    // an endless line (/dev/zero) would never be refused.
    if (!nextCsvRecord(header, false)) return std::nullopt;  // no header and no rows
    if (header.problem) return "header: " + *header.problem;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::optional<NamedQuestion> question = findQuestion(header.fields[i].text);
        if (!question) {
            return "header column " + std::to_string(i + 1) + ": " +
                   quotedKey(header.fields[i].text) + " names no question";
        }
        columns_.push_back(question->id);
    }
    return std::nullopt;
}

bool BatchInput::next(Respondent& respondent) {
    // The caller may pass the same object for each row, so nothing of the last one may remain.
    respondent = Respondent{};
    if (form_ == Form::Csv) {
        Record record;
        // No columns means that the input held no header, and so no rows.
        if (columns_.empty() || !nextCsvRecord(record, true)) return false;
        respondent.row = ++rows_;
        csvRespondent(record, respondent);
        return true;
    }
    std::string line;
    bool longer = false;
    if (!nextLine(line, longer)) return false;
    respondent.row = ++rows_;
    if (longer) {
        respondent.problem = tooLong();
    } else {
        readJsonRow(line, respondent);
    }
    return true;
}

bool BatchInput::nextCsvRecord(Record& record, bool readPastBound) {
    for (;;) {
        if (!readCsvRecord(record, readPastBound)) return false;
        // A blank line reads as one empty unquoted field. A line of just "" is a row, with an
        // empty answer.
        const bool blank = record.fields.size() == 1 && !record.fields[0].quoted &&
                           record.fields[0].text.empty() && !record.problem;
        if (!blank) return true;
    }
}

// Reads one record byte by byte, the state telling what a comma, quote or line end means at that
// point. A format problem is noted without stopping, so that the next call begins at the next
// record.
bool BatchInput::readCsvRecord(Record& record, bool readPastBound) {
    record.fields.clear();
    record.problem.reset();
    int c = bytes_.get();
    if (c < 0) return false;
    // QuoteInQuoted follows a quote met inside a quoted field: the next byte tells whether it was
    // the first of a doubled quote or the closing one.
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
    State state = State::FieldStart;
    std::size_t size = 0;  // the record's bytes so far
    Field field;
    const auto fail = [&](const std::string& problem) {
        // The first problem stands, since later ones may only follow from it. The column comes
        // from the fields already finished: with two finished, it is column 3.
        if (!record.problem) {
            record.problem = "column " + std::to_string(record.fields.size() + 1) + ": " + problem;
        }
    };
    // Beyond the bound nothing more is kept: the record is only read to its end.
    const auto keep = [&](char byte) {
        if (size <= kMaxRowBytes) field.text += byte;
    };
    const auto endField = [&] {
        if (size <= kMaxRowBytes) record.fields.push_back(std::move(field));
        field = Field{};
    };
    for (;; c = bytes_.get()) {
        if (c < 0) {
            if (state == State::Quoted)
                fail("a quoted field is not closed by the end of the input");
            // The input's last line ended by a CR alone (a CR LF file cut
            // before its LF) ends there, as in JSON Lines and answers files.
            if (state == State::Unquoted && field.text.ends_with('\r')) field.text.pop_back();
            // The last field may be empty: "30," at the end of the input gives two fields.
            endField();
            return true;
        }
        const char byte = static_cast<char>(c);
        // True just once, at the first byte past the bound; the length then replaces any problem
        // noted earlier.
        if (++size == kMaxRowBytes + 1) {
            record.problem = tooLong();
            if (!readPastBound) return true;
        }
        switch (state) {
            case State::FieldStart:
                if (byte == '"') {
                    field.quoted = true;
                    state = State::Quoted;
                    break;
                }
                // The byte is not used up here: falling through lets a comma or a line end close
                // an empty field at once.
                state = State::Unquoted;
                [[fallthrough]];
            case State::Unquoted:
                if (byte == ',') {
                    endField();
                    state = State::FieldStart;
                } else if (byte == '\n') {
                    if (field.text.ends_with('\r')) field.text.pop_back();
                    endField();
                    return true;
                } else {
                    if (byte == '"')
                        fail("a double quote inside a field that does not begin with one");
                    keep(byte);
                }
                break;
            case State::Quoted:
                if (byte == '"') {
                    state = State::QuoteInQuoted;
                } else {
                    keep(byte);
                }
                break;
            case State::QuoteInQuoted:
                // The field "a""b" comes here at the second quote of the pair and gives a"b.
                if (byte == '"') {
                    keep('"');
                    state = State::Quoted;
                } else if (byte == ',') {
                    endField();
                    state = State::FieldStart;
                } else if (byte == '\n') {
                    endField();
                    return true;
                } else if (byte != '\r' || (bytes_.peek() != '\n' && bytes_.peek() >= 0)) {
                    // A CR followed by a LF or the end of the input does not come here: it is
                    // dropped, and the next turn ends the record. Any other byte does, and going
                    // on as unquoted lets the next line end close the record.
                    fail("text after the closing double quote of a field");
                    keep(byte);
                    state = State::Unquoted;
                }
                break;
        }
    }
}

void BatchInput::csvRespondent(Record& record, Respondent& respondent) const {
    if (record.problem) {
        respondent.problem = std::move(record.problem);
        return;
    }
    if (record.fields.size() != columns_.size()) {
        const std::size_t n = record.fields.size();
        respondent.problem = std::to_string(n) + (n == 1 ? " field" : " fields") +
                             " where the header has " + std::to_string(columns_.size());
        return;
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        Field& field = record.fields[i];
        // In the row 30,,"" the second column gives no answer and the third an empty one.
        if (field.text.empty() && !field.quoted) continue;  // no answer
        const int column = static_cast<int>(i + 1);
        if (hasLineEnd(field.text)) {
            respondent.problem =
                "column " + std::to_string(column) + ": a line end inside the answer";
            respondent.answers.clear();
            return;
        }
        respondent.answers.push_back({column, columns_[i], std::move(field.text)});
    }
}

bool BatchInput::nextLine(std::string& line, bool& longer) {
    for (;;) {
        line.clear();
        longer = false;
        int c = bytes_.get();
        if (c < 0) return false;
        std::size_t size = 0;
        for (; c >= 0 && c != '\n'; c = bytes_.get()) {
            // The rest of an overlong line is read but not kept, so memory stays bounded and the
            // next call starts on a new line.
            if (++size > kMaxRowBytes) {
                longer = true;
            } else {
                line += static_cast<char>(c);
            }
        }
        if (line.ends_with('\r')) line.pop_back();
        if (longer || line.find_first_not_of(" \t") != std::string::npos) return true;
    }
}

namespace {

// One line of JSON Lines read as an object of answers: strict JSON (RFC
// 8259), with a string, a number or null as each value.
class JsonRow {
public:
    JsonRow(std::string_view text, Respondent& respondent) : text_(text), respondent_(respondent) {}

    void read() {
        blanks();
        if (!take('{')) return fail("a line of JSON Lines is one object, which begins with {");
        blanks();
        if (!take('}')) {
            // A comma must be followed by another member, so {"age":30,} fails in member(), which
            // has set the problem whenever it returns false.
            do {
                if (!member()) return;
                blanks();
            } while (take(','));
            if (!take('}')) return fail("expected , or } after a value");
        }
        blanks();
        if (at_ != text_.size()) return fail("text after the object");
    }

private:
    void fail(const std::string& problem) {
        // The first problem stands. The message gives at_ as the place, so callers move it back
        // first when the trouble began earlier.
        if (respondent_.problem) return;
        respondent_.problem = "byte " + std::to_string(at_ + 1) + ": " + problem;
        respondent_.answers.clear();
    }
    bool take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    void blanks() {
        while (at_ < text_.size() &&
               std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos)
            ++at_;
    }

    // "key": value; false on a problem.
    bool member() {
        blanks();
        const std::size_t keyAt = at_;
        std::string key;
        if (!string(key)) return false;
        blanks();
        if (!take(':')) {
            fail("expected : after a key");
            return false;
        }
        blanks();
        std::string answer;
        bool given = true;
        if (at_ < text_.size() && text_[at_] == '"') {
            if (!string(answer)) return false;
        } else if (at_ < text_.size() && (text_[at_] == '-' || isDigit(text_[at_]))) {
            if (!number(answer)) return false;
        } else if (text_.substr(at_).starts_with("null")) {
            // What follows is left to the caller: nullx fails at the x, where a comma or } was
            // expected.
            at_ += 4;
            given = false;
        } else {
            fail("the value of " + quotedKey(key) + " is not a string, a number or null");
            return false;
        }
        // A null member counts too, so place_ is the member's position in the object.
        ++place_;
        const std::optional<NamedQuestion> question = findQuestion(key);
        if (!question) {
            // The message points at the key, not at the end of the value, which has been read by
            // now.
            at_ = keyAt;
            fail(quotedKey(key) + " names no question");
            return false;
        }
        if (given && hasLineEnd(answer)) {
            at_ = keyAt;
            fail("a line end inside the answer to " + quotedKey(key));
            return false;
        }
        if (given) respondent_.answers.push_back({place_, question->id, std::move(answer)});
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    std::size_t digits() {
        const std::size_t from = at_;
        while (at_ < text_.size() && isDigit(text_[at_])) ++at_;
        return at_ - from;
    }

    // A number as written: its text is the answer, typed as it stands.
    bool number(std::string& out) {
        const std::size_t from = at_;
        take('-');
        const std::size_t whole = at_;
        // digits() comes first, so that text_[whole] is there to look at. A lone 0 passes, 07 does
        // not.
        bool valid = digits() > 0 && !(text_[whole] == '0' && at_ - whole > 1);
        if (valid && take('.')) valid = digits() > 0;
        if (valid && (take('e') || take('E'))) {
            if (!take('+')) take('-');
            valid = digits() > 0;
        }
        if (!valid) {
            at_ = from;
            fail("a number that is not one in JSON");
            return false;
        }
        // Nothing is converted: 1.50 stays 1.50 and 1e2 stays 1e2.
        out = text_.substr(from, at_ - from);
        return true;
    }

    // Reads four hex digits, the highest first: 00e9 gives 0xE9. On false at_ may have moved;
    // string() puts it back to the backslash.
    bool hex4(unsigned& value) {
        if (text_.size() - at_ < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            value <<= 4;
            if (isDigit(c)) {
                value |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                value |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                value |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                return false;
            }
        }
        return true;
    }

    // Expects a character up to 0x10FFFF that is no surrogate, which escapedCharacter() sees to.
    // For 0xE9 the two-byte case gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
    static void appendUtf8(std::string& out, char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    // \uXXXX, a surrogate pair as one character; false when it is not one.
    bool escapedCharacter(std::string& out) {
        unsigned first = 0;
        // A low surrogate cannot come first, and a high one needs a low one right after it.
        if (!hex4(first) || (first >= 0xDC00 && first <= 0xDFFF)) return false;
        if (first < 0xD800 || first > 0xDBFF) {
            appendUtf8(out, first);
            return true;
        }
        unsigned second = 0;
        if (!take('\\') || !take('u') || !hex4(second) || second < 0xDC00 || second > 0xDFFF)
            return false;
        appendUtf8(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
        return true;
    }

    bool string(std::string& out) {
        if (!take('"')) {
            fail("expected a string");
            return false;
        }
        for (;;) {
            if (at_ == text_.size()) {
                fail("a string that is not closed");
                return false;
            }
            const char c = text_[at_++];
            if (c == '"') return true;
            // Compared as unsigned, since where char is signed the bytes of a UTF-8 character are
            // negative and would pass for control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                --at_;
                fail("a control character inside a string (write it as an escape)");
                return false;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            const std::size_t escape = at_ - 1;
            const char e = at_ < text_.size() ? text_[at_++] : '\0';
            const std::string_view simple = "\"\\/bfnrt";
            const std::string_view meant = "\"\\/\b\f\n\r\t";
            if (const std::size_t i = simple.find(e); e != '\0' && i != std::string_view::npos) {
                // The two lists run in step: n is at index 5 of simple, and the line feed is at
                // index 5 of meant.
                out += meant[i];
            } else if (e != 'u' || !escapedCharacter(out)) {
                at_ = escape;
                fail("an escape that is not one in JSON");
                return false;
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    Respondent& respondent_;
    int place_ = 0;
};

}  // namespace

// Expects a respondent with no problem yet, since fail() would keep an old one. Afterwards it
// holds either the answers or a problem with the answers cleared, so a row is never half taken.
void readJsonRow(std::string_view line, Respondent& respondent) {
    JsonRow(line, respondent).read();
}

}  // namespace lifeexp
