// The keys of a byte stream (standard input as a pipe or a file), so that a
// run can be scripted. Each byte is the key its code names in the line
// entry's key table (platform/KeyTable.h); LF, CR and CR LF are each one
// Enter; a UTF-8 character of code page 437 is typed as that character; every
// other byte of 128 or more, and the byte 0, is a refused key.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "console/Key.h"
#include "platform/Utf8.h"

namespace lifeexp {

// The byte-to-key rules, on memory. Bytes go in one at a time; each call
// appends the keys that are complete, so that no key ever waits for a byte
// that may never come, except the continuation bytes of a UTF-8 sequence.
class StreamKeyDecoder {
public:
    void decode(std::uint8_t byte, std::vector<Key>& keys);
    // The same for each byte in turn.
    void decode(std::span<const std::uint8_t> bytes, std::vector<Key>& keys);
    // The input has ended: the bytes of an unfinished sequence are refused.
    void finish(std::vector<Key>& keys);

private:
    void refusePending(std::vector<Key>& keys);
    void decodeLead(std::uint8_t byte, std::vector<Key>& keys);

    // The UTF-8 sequence being read: its lead, the code point so far, and how
    // many of its bytes have come.
    Utf8Lead lead_{};
    char32_t codePoint_ = 0;
    int pendingLength_ = 0;
    // A CR was Enter at once; an LF right behind it belongs to it.
    bool afterCarriageReturn_ = false;
};

}  // namespace lifeexp
