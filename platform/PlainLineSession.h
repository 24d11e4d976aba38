// A run on a terminal in plain lines, for a terminal that cannot take the
// screen (TERM dumb or unset, fewer than 40 columns at start-up: see
// terminalTakesScreen) or when plain lines are asked for (--plain): an
// editor's shell buffer, a screen reader, a narrow phone terminal.
//
// The terminal keeps its own line discipline, as it was found: canonical
// input, its own echo and erase; the keys are those of its lines, read as a
// stream's bytes (platform/StreamKeySource.h). The program writes nothing but
// text and line ends: no clearing, no cursor moves or shapes, no bell. What
// it writes is the stream's transcript (platform/StreamDisplay.h) without the
// second copy of what the terminal has already echoed: the line typed, and
// the line end that took it.
#pragma once

#include "console/Display.h"
#include "console/Key.h"
#include "platform/ByteSink.h"
#include "platform/StreamDisplay.h"
#include "platform/StreamKeySource.h"

namespace lifeexp {

class PlainLineSession {
public:
    // `rowWidth` is 80 or 40; the terminal wraps longer rows itself.
    PlainLineSession(int inFd, int outFd, int rowWidth);
    PlainLineSession(const PlainLineSession&) = delete;
    PlainLineSession& operator=(const PlainLineSession&) = delete;

    Display& display() { return lines_; }
    KeySource& keys() { return keys_; }

    // The errno of input that could not be read; 0 when there was none.
    int readError() const { return stream_.readError(); }

private:
    // The terminal's keys, noting whether the last one was a line end, which
    // the terminal has echoed.
    class Keys final : public KeySource {
    public:
        explicit Keys(StreamKeySource& stream) : stream_(stream) {}
        Key nextKey() override;
        bool lastWasLineEnd() const { return lastWasLineEnd_; }

    private:
        StreamKeySource& stream_;
        bool lastWasLineEnd_ = false;
    };

    // The stream's rows without a line entry's cells, and without the line
    // advance after an entry that a typed line end took.
    class Lines final : public Display {
    public:
        Lines(StreamDisplay& rows, const Keys& keys) : rows_(rows), keys_(keys) {}

        int width() const override { return rows_.width(); }
        void clear() override {}
        void writeCell(int row, int column, std::uint8_t code) override;
        void advanceLine(int row) override;
        void moveCursor(int, int) override {}
        void bell() override {}
        void refusalTone() override {}
        void beginEntry(int, int) override { inEntry_ = true; }
        void endEntry() override;
        void awaitKey(CursorShape shape) override { rows_.awaitKey(shape); }
        void keyArrived() override {}
        void finish() override { rows_.finish(); }

    private:
        StreamDisplay& rows_;
        const Keys& keys_;
        bool inEntry_ = false;
        bool advanceEchoed_ = false;  // the next line advance is on the terminal already
    };

    FdSink sink_;
    StreamDisplay rows_;
    StreamKeySource stream_;
    Keys keys_;
    Lines lines_;
};

// Whether a terminal can take the screen: TERM is set and is not "dumb", and
// the terminal has at least 40 columns (`columns`, 0 when unknown, counts as
// wide). `term` is TERM's value, null when it is not set.
bool terminalTakesScreen(const char* term, int columns);

}  // namespace lifeexp
