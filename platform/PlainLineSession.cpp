#include "platform/PlainLineSession.h"

#include <string_view>

namespace lifeexp {

namespace {

// Fewer columns than the narrow row needs: the terminal would wrap every
// full row.
constexpr int kNarrowestScreen = 40;

}  // namespace

PlainLineSession::PlainLineSession(int inFd, int outFd, int rowWidth)
    : sink_(outFd), rows_(sink_, rowWidth), stream_(inFd), keys_(stream_), lines_(rows_, keys_) {}

Key PlainLineSession::Keys::nextKey() {
    const Key key = stream_.nextKey();
    lastWasLineEnd_ = key.name == KeyName::Enter;
    return key;
}

void PlainLineSession::Lines::writeCell(int row, int column, std::uint8_t code) {
    if (!inEntry_) rows_.writeCell(row, column, code);
}

void PlainLineSession::Lines::advanceLine(int row) {
    if (inEntry_) return;
    if (advanceEchoed_) {
        advanceEchoed_ = false;
        return;
    }
    rows_.advanceLine(row);
}

void PlainLineSession::Lines::endEntry() {
    inEntry_ = false;
    // The line advance that follows the entry (the asking's new line, or the
    // break's) was shown by the terminal when a line end took the line; after
    // an end of input or an interrupt it was not.
    advanceEchoed_ = keys_.lastWasLineEnd();
}

bool terminalTakesScreen(const char* term, int columns) {
    if (term == nullptr || std::string_view(term).empty() || std::string_view(term) == "dumb") {
        return false;
    }
    return columns == 0 || columns >= kNarrowestScreen;
}

}  // namespace lifeexp
