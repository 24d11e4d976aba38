// The bytes a terminal sends for its keys, turned into the line entry's keys.
// A pure function of the bytes, so it can be tested and fuzzed on memory; the
// terminal key source feeds it what it has read and tells it when no more
// bytes came in time.
//
// Escape sequences are split by their byte classes, not by a list of known
// sequences: CSI (ESC [) takes parameter bytes 0x30–0x3F, then intermediate
// bytes 0x20–0x2F, then one final byte 0x40–0x7E; SS3 (ESC O) takes one byte.
// So a sequence the editor has no use for is one refused key as a whole and
// never leaks into the line as characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "console/Key.h"

namespace lifeexp {

struct DecodedKey {
    Key key;
    std::size_t length;  // how many bytes of the input the key took, at least 1

    friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

// The first key in `bytes`. With `moreMayFollow`, bytes that begin a key that
// more bytes could still complete or change (a lone ESC, half a UTF-8
// character, an unfinished escape sequence) give nothing yet; without it they
// are decoded as they stand: a lone ESC is the Esc key, anything unfinished
// is one refused key. Empty `bytes` give nothing.
std::optional<DecodedKey> decodeKey(std::string_view bytes, bool moreMayFollow);

}  // namespace lifeexp
