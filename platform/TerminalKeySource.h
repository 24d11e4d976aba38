// Keys from a terminal in raw mode. Bytes are read as they come and decoded
// by a TerminalKeyDecoder; a lone ESC, or an escape sequence, control string
// or UTF-8 character broken off, stands as it is when its key is not whole
// in the time HeldKeyWait gives it, however often a signal wakes the wait
// meanwhile: the Esc key never waits for the next key, and a string that
// never ends is one refused key of what came within that time.
//
// The key wait is also where the notes of the signal handlers are acted on:
// an interrupt is the Break key, before any further input is read; the
// other signals go to the session's handler; a terminal that hung up is
// noted as its SIGHUP, or, where SIGHUP was found ignored (nohup), is input
// that could not be read (EIO).
#pragma once

#include <functional>

#include "console/Key.h"
#include "platform/HeldKeyWait.h"
#include "platform/TerminalKeyDecoder.h"

namespace lifeexp {

class TerminalKeySource final : public KeySource {
public:
    // `onSignal` gets each signal that takeTerminalSignal() reports; it
    // returns for all but the terminating ones.
    TerminalKeySource(int fd, std::function<void(int)> onSignal);

    Key nextKey() override;

    // The errno of input that could not be read, which ended the input (a
    // hang-up ends the run by SIGHUP instead, unless SIGHUP is ignored); 0
    // when there was none.
    int readError() const { return readError_; }

private:
    enum class Wait { Ready, TimedOut };
    // Waits for input, an interrupt or a signal (at most `timeoutMs`, or
    // without a limit when it is -1) and reads whatever input there is.
    Wait waitAndRead(int timeoutMs);
    // No key will come again: the input could not be read (`error`).
    void endInput(int error);

    int fd_;
    std::function<void(int)> onSignal_;
    TerminalKeyDecoder decoder_;  // the bytes read and not yet decoded
    HeldKeyWait heldWait_;        // how long the bytes held may wait for the rest
    bool ended_ = false;          // no more input: it could not be read
    int readError_ = 0;
};

}  // namespace lifeexp
