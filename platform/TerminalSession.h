// A run on a terminal: raw mode for its whole length, the display and the
// key source, and what the key wait does about job control and terminating
// signals. main() constructs one when standard input and output are both a
// terminal; its destructor leaves the terminal as it was found.
#pragma once

#include "platform/ByteSink.h"
#include "platform/RawMode.h"
#include "platform/TerminalDisplay.h"
#include "platform/TerminalKeySource.h"

namespace lifeexp {

class TerminalSession {
public:
    // `rowWidth` is 80 or 40; the terminal is at least as wide.
    TerminalSession(int inFd, int outFd, int rowWidth);
    // Leaves raw mode; a terminating signal noted since the last key wait
    // then ends the process by that signal.
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    Display& display() { return display_; }
    KeySource& keys() { return keys_; }

private:
    void actOnSignal(int signal);
    // After a stop: raw mode again and the screen drawn again, when the
    // terminal is still there.
    void takeTerminalBack();

    // Installs the note-only handlers, so that no signal finds the terminal
    // in raw mode without them.
    struct SignalNotes {
        SignalNotes();
    };

    SignalNotes notes_;
    RawMode mode_;  // entered before the rest is built, left after it is gone
    FdSink sink_;
    TerminalDisplay display_;
    TerminalKeySource keys_;
};

// The terminal's width in columns; 0 when it cannot be read.
int terminalColumns(int fd);

// The row width for a terminal of this many columns: 80, or 40 when it is
// narrower than 80 (0, an unknown width, counts as wide).
int rowWidthFor(int terminalColumns);

}  // namespace lifeexp
