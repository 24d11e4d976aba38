// Keys from a terminal in raw mode. Bytes are read as they come and decoded
// by a TerminalKeyDecoder; a lone ESC, or an escape sequence or
// UTF-8 character broken off, stands as it is when nothing more comes within
// 50 ms, so the Esc key never waits for the next key.
//
// The key wait is also where the notes of the signal handlers are acted on:
// an interrupt is the Break key, before any further input is read; the
// job-control and terminating signals go to the session's handler.
#pragma once

#include <functional>

#include "console/Key.h"
#include "platform/TerminalKeyDecoder.h"

namespace lifeexp {

class TerminalKeySource final : public KeySource {
public:
    // `onSignal` gets each signal that takeTerminalSignal() reports; it
    // returns only for SIGTSTP and SIGCONT.
    TerminalKeySource(int fd, std::function<void(int)> onSignal);

    Key nextKey() override;

private:
    enum class Wait { Ready, TimedOut };
    // Waits for input, an interrupt or a signal (at most `timeoutMs`, or
    // without a limit when it is -1) and reads whatever input there is.
    Wait waitAndRead(int timeoutMs);

    int fd_;
    std::function<void(int)> onSignal_;
    TerminalKeyDecoder decoder_;  // the bytes read and not yet decoded
    bool ended_ = false;          // the terminal has hung up
};

}  // namespace lifeexp
