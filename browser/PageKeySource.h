// Keys typed into the page's terminal. The page hands over the bytes its
// terminal (xterm.js) sends, and they are decoded as those of any terminal,
// so every key means what it means in a terminal window.
//
// The page hands them over in whole pieces: the bytes of one key, a paste,
// or what an on-screen keyboard enters at once. Nothing in a piece waits for
// more, so a lone ESC is the Esc key at once, however soon the next key
// follows: unlike a terminal's byte stream, the page knows where keys end.
// A long piece (a paste) is taken in slices, as a terminal's reads take it,
// and a key split between two slices is one key.
//
// A key wait with no input at hand suspends the program: the WebAssembly
// stack is unwound (Asyncify) and the page goes on until the next input
// resumes it. Ctrl-C arrives as its byte, the Break key; a page has no end
// of input.
#pragma once

#include <cstddef>

#include "console/Key.h"
#include "platform/TerminalKeyDecoder.h"

namespace lifeexp {

class PageKeySource final : public KeySource {
public:
    Key nextKey() override;

private:
    // A slice of a long piece: as much as a terminal's read takes in at once.
    static constexpr std::size_t kSlice = 256;
    // After this much input taken without a key wait (a paste of megabytes),
    // the page gets a turn: about 20 ms of the program's work on a desktop,
    // 80 ms on a phone, so that the page still draws and takes clicks.
    static constexpr std::size_t kMostBeforeTurn = 64 * 1024;

    TerminalKeyDecoder decoder_;
    bool pieceGoesOn_ = false;        // the bytes held are not yet the whole of their piece
    std::size_t takenSinceWait_ = 0;  // bytes taken since the last key wait or turn
};

}  // namespace lifeexp
