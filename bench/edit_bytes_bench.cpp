// The bytes the terminal display sends for each edit of a line entry, beside
// the fewest bytes that do the same: after them the terminal shows the same
// cells with the cursor in the same place, in the same shape. The fewest are
// worked out by hand from the controls a VT terminal offers (BS, CR, LF, the
// cursor moves CUU/CUD/CUF/CUB, ICH and DCH, EL and ED, and rewriting glyphs
// the terminal already shows); each line says how. They keep the display's
// two rules: ICH only where the cells it pushes past the row's end are blanks
// (a terminal may be wider than the row, and would show them there), and the
// cursor hidden while a burst draws away from where it leaves the cursor,
// save where the cursor follows the output down to a row start.
//
// Every edit runs on an 80-column display, in an entry that begins in column
// 27 (behind "What is your age in years? "), with the keys before it typed
// first. The bytes counted are those of the key wait after the edit.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/Key.h"
#include "console/LineEntry.h"
#include "console/Screen.h"
#include "platform/ByteSink.h"
#include "platform/TerminalDisplay.h"
#include "support/RecordingSink.h"

namespace {

using namespace lifeexp;

constexpr std::string_view kPrompt = "What is your age in years? ";

std::vector<Key> typed(std::string_view text) {
    std::vector<Key> keys;
    for (char c : text) keys.push_back(character(static_cast<std::uint8_t>(c)));
    return keys;
}

std::vector<Key> repeated(KeyName name, int count) { return std::vector<Key>(count, named(name)); }

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives the keys in order, then Enter; notes how much the display had sent
// at each key wait.
class ScriptedKeys final : public KeySource {
public:
    ScriptedKeys(std::vector<Key> keys, const testing::RecordingSink& sink)
        : keys_(std::move(keys)), sink_(sink) {}

    Key nextKey() override {
        sentAtWait_.push_back(sink_.text().size());
        if (next_ < keys_.size()) return keys_[next_++];
        return named(KeyName::Enter);
    }

    // The bytes sent between the wait for key i and the wait after it.
    std::string bytesOfKey(std::size_t i) const {
        return sink_.text().substr(sentAtWait_[i], sentAtWait_[i + 1] - sentAtWait_[i]);
    }

private:
    std::vector<Key> keys_;
    const testing::RecordingSink& sink_;
    std::size_t next_ = 0;
    std::vector<std::size_t> sentAtWait_;
};

// The bytes the display sends for the last of `keys`.
std::string bytesOfLastKey(const std::vector<Key>& keys) {
    testing::RecordingSink sink;
    TerminalDisplay display(sink, 80);
    Screen screen(display);
    screen.clear();
    screen.writeText(kPrompt);
    ScriptedKeys source(keys, sink);
    enterLine(screen, source);
    return source.bytesOfKey(keys.size() - 1);
}

// Escapes as ESC, other control bytes as ^X.
std::string readable(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        if (c == '\x1b') {
            text += "ESC";
        } else if (static_cast<unsigned char>(c) < 32) {
            text += '^';
            text += static_cast<char>(c + 64);
        } else {
            text += c;
        }
    }
    return text;
}

struct Edit {
    const char* name;
    std::vector<Key> keys;  // the last one is the edit measured
    std::string_view fewest;
    const char* how;
};

// A line of 60 characters from column 27 ends in column 6 of the next row.
const std::string kLong = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ01234567";

std::vector<Edit> edits() {
    const std::vector<Key> shortLine = typed("42x56789") + repeated(KeyName::Left, 5);
    // The cursor on index 10 of the long line (column 37 of the first row).
    const std::vector<Key> longLine = typed(kLong) + repeated(KeyName::Left, 50);
    // The cursor on the first cell of the second row (index 53).
    const std::vector<Key> atWrap = typed(kLong) + repeated(KeyName::Left, 7);
    return {
        {"type at the end of the line", typed("42"), "2", "the glyph"},
        {"overwrite mid-line", shortLine + typed("y"), "y", "the glyph"},
        {"insert mid-line, one row", shortLine + repeated(KeyName::Insert, 1) + typed("y"),
         "\x1b[@y", "ICH, the glyph"},
        {"Backspace mid-line, one row", shortLine + repeated(KeyName::Backspace, 1), "\b\x1b[P",
         "BS, DCH"},
        {"Delete mid-line, one row", shortLine + repeated(KeyName::Delete, 1), "\x1b[P", "DCH"},
        {"insert mid-line, across a wrap", longLine + repeated(KeyName::Insert, 1) + typed("y"),
         "yklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n\x1b[@0\x1b[A\x1b[37C",
         "the row's tail written again (ICH would push a glyph past the row's end); CR LF, ICH, "
         "the glyph that moved down; CUU, CUF back"},
        {"Backspace mid-line, across a wrap", longLine + repeated(KeyName::Backspace, 1),
         "\x1b[?25l\b\x1b[P\n\r\x1b[P\x1b[A\x1b[79C1\x1b[43D\x1b[?25h",
         "hidden; BS, DCH; LF CR, DCH; CUU, CUF to the last column, its new glyph; CUB back; "
         "shown"},
        {"Left mid-line", shortLine + repeated(KeyName::Left, 1), "\b", "BS"},
        {"Right mid-line", shortLine + repeated(KeyName::Right, 1), "5",
         "the glyph under the cursor"},
        {"Left across a wrap (to the last column above)", atWrap + repeated(KeyName::Left, 1),
         "\x1b[A\x1b[79C", "CUU, CUF (BS stops at column 0)"},
        {"Right across a wrap (from the last column)",
         atWrap + repeated(KeyName::Left, 1) + repeated(KeyName::Right, 1), "\r\n",
         "CR LF (LF alone keeps the column)"},
        {"End from mid-line, one row", shortLine + repeated(KeyName::End, 1), "\x1b[5C", "CUF"},
        {"End from mid-line, across a wrap", longLine + repeated(KeyName::End, 1), "\n\r\x1b[7C",
         "LF CR, CUF"},
        {"Esc, one row", shortLine + repeated(KeyName::Escape, 1), "\b\b\b\x1b[K",
         "BS 3 times, EL"},
        {"Esc, across a wrap", longLine + repeated(KeyName::Escape, 1), "\x1b[10D\x1b[J",
         "CUB, ED"},
        {"Ctrl-End mid-line, one row", shortLine + repeated(KeyName::CtrlEnd, 1), "\x1b[K", "EL"},
        {"Insert (the cursor's shape)", shortLine + repeated(KeyName::Insert, 1), "\x1b[1 q",
         "DECSCUSR"},
    };
}

}  // namespace

int main() {
    std::printf("%-48s %5s %7s\n", "edit", "sent", "fewest");
    std::size_t sentTotal = 0;
    std::size_t fewestTotal = 0;
    for (const Edit& edit : edits()) {
        const std::string sent = bytesOfLastKey(edit.keys);
        sentTotal += sent.size();
        fewestTotal += edit.fewest.size();
        std::printf("%-48s %5zu %7zu\n    sent:   %s\n    fewest: %s (%s)\n", edit.name,
                    sent.size(), edit.fewest.size(), readable(sent).c_str(),
                    readable(edit.fewest).c_str(), edit.how);
    }
    std::printf("%-48s %5zu %7zu\n", "all of them", sentTotal, fewestTotal);
}
