// The bytes a terminal sends for its keys, turned into the line entry's keys.
// decodeKey is a pure function of the bytes, so it can be tested and fuzzed
// on memory; TerminalKeyDecoder holds the bytes read so far for a key source
// (the terminal's, or any other front end that receives a terminal's bytes)
// and is told when no more bytes came in time.
//
// Escape sequences are split by ECMA-48's byte classes, not by a list of
// known sequences: CSI (ESC [) takes parameter bytes 0x30–0x3F and
// intermediate bytes 0x20–0x2F, as many as come, up to one final byte
// 0x40–0x7E; SS3 (ESC O) takes parameter bytes and one final byte; the
// control strings OSC (ESC ]), DCS (ESC P), SOS (ESC X), PM (ESC ^) and APC
// (ESC _) run to ST (ESC \) or BEL; an X10 mouse report is ESC [ M and three
// bytes. So a sequence the editor has no use for is one refused key as a
// whole and never leaks into the line as characters. A control byte inside a
// CSI or SS3 sequence (ESC [ 1 ^A m) is a key of its own, given when it comes,
// and the sequence goes on to its final byte, as terminals parse them; ESC or
// any other byte of no class in the middle breaks a sequence off and begins
// the next key.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/Key.h"

namespace lifeexp {

struct DecodedKey {
    Key key;
    std::size_t length;     // how many bytes of the input the key took, at least 1
    std::size_t start = 0;  // where they begin: 0 but for a control byte inside a sequence

    friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

// The first key in `bytes`: the key at their front, or a control byte that
// comes inside the sequence at their front. With `moreMayFollow`, bytes that begin a key that
// more bytes could still complete or change (a lone ESC, half a UTF-8
// character, an unfinished escape sequence) give nothing yet; without it they
// are decoded as they stand: a lone ESC is the Esc key, anything unfinished
// is one refused key. Empty `bytes` give nothing. Nothing beyond `bytes` is
// read, also when it is a view into a longer buffer.
std::optional<DecodedKey> decodeKey(std::string_view bytes, bool moreMayFollow);

// The bytes received and not yet decoded, taken one key at a time.
class TerminalKeyDecoder {
public:
    void append(std::string_view bytes) { pending_.append(bytes); }
    bool holdsBytes() const { return !pending_.empty(); }
    std::size_t heldSize() const { return pending_.size(); }

    // The next key (decodeKey of the bytes held), its bytes taken; nothing
    // when none are held or, with `moreMayFollow`, when they begin a key not
    // yet complete. Without it, held bytes always give a key.
    std::optional<Key> next(bool moreMayFollow);

private:
    std::string pending_;
};

}  // namespace lifeexp
