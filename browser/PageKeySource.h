// Keys typed into the page's terminal. The page hands over the bytes its
// terminal (xterm.js) sends for each key, and they are decoded as those of
// any terminal, so every key means what it means in a terminal window.
//
// A key wait with no bytes at hand suspends the program: the WebAssembly
// stack is unwound (Asyncify) and the page goes on; the page's next input,
// or the end of the wait for the rest of a key's bytes, resumes it. Ctrl-C
// arrives as its byte, the Break key; the page has no end of input.
#pragma once

#include "console/Key.h"
#include "platform/TerminalKeyDecoder.h"

namespace lifeexp {

class PageKeySource final : public KeySource {
public:
    Key nextKey() override;

private:
    // Takes whatever input the page holds; false when it holds none.
    bool takeInput();

    TerminalKeyDecoder decoder_;
};

}  // namespace lifeexp
