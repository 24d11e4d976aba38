// A run on a terminal: raw mode for its whole length, the display and the
// key source, and what the key wait does about the signals that the run's
// SignalNotes (platform/SignalNotes.h, NotedSignals::Screen) note: a
// terminating one ends the run by that signal, SIGTSTP suspends it, a SIGCONT
// after a stop and a SIGWINCH draw the screen again. main() constructs one,
// within those notes, when standard input and output are both a terminal;
// its destructor leaves the terminal as it was found.
#pragma once

#include <string_view>

#include "platform/ByteSink.h"
#include "platform/RawMode.h"
#include "platform/TerminalDisplay.h"
#include "platform/TerminalKeySource.h"

namespace lifeexp {

class TerminalSession {
public:
    // `rowWidth` is 80 or 40; the terminal is at least as wide.
    TerminalSession(int inFd, int outFd, int rowWidth);
    // Leaves raw mode. A terminating signal noted since the last key wait
    // ends the process there, by that signal, once the settings are back
    // (RawMode::leave opens a BlockingWrite).
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    Display& display() { return display_; }
    KeySource& keys() { return keys_; }

    // The errno of input that could not be read (a hang-up only where SIGHUP
    // is ignored: it ends the run by SIGHUP else); 0 when there was none.
    int readError() const { return keys_.readError(); }

private:
    // Writes to the terminal, which may block for as long as the terminal
    // does not read; a terminating signal ends the process even then.
    class Output final : public ByteSink {
    public:
        explicit Output(int fd) : fd_(fd) {}
        void write(std::string_view bytes) override;

    private:
        FdSink fd_;
    };

    void actOnSignal(int signal);
    // Before the terminal is handed on: the cursor below the rows shown, if
    // the terminal takes output within a moment.
    void park();
    // After a stop: raw mode again and the screen drawn again, when the
    // terminal is still there.
    void takeTerminalBack();

    int out_;
    RawMode mode_;  // entered before the rest is built, left after it is gone
    Output output_;
    TerminalDisplay display_;
    TerminalKeySource keys_;
};

// The terminal's width in columns; 0 when it cannot be read.
int terminalColumns(int fd);

// The row width for a terminal of this many columns: 80, or 40 when it is
// narrower than 80 (0, an unknown width, counts as wide).
int rowWidthFor(int terminalColumns);

}  // namespace lifeexp
