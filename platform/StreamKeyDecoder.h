// The keys of a byte stream (standard input as a pipe or a file), so that a
// run can be scripted. Each byte is the key its code names in the line
// entry's key table (platform/KeyTable.h); LF, CR and CR LF are each one
// Enter; a UTF-8 character of code page 437 is typed as that character; every
// other byte of 128 or more, and the byte 0, is a refused key.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "console/Key.h"
#include "platform/KeyTable.h"
#include "platform/Utf8.h"

namespace lifeexp {

// The byte-to-key rules, on memory. Keys are taken from the front of the
// bytes at hand as soon as they are complete, so that no key ever waits for
// a byte that may never come, except the continuation bytes of a UTF-8
// sequence, which the next bytes may bring.
class StreamKeyDecoder {
public:
    // The next key, from the front of `bytes`, which moves on past the bytes
    // the key took; nothing when they ran out before a key was complete.
    std::optional<Key> next(std::span<const std::uint8_t>& bytes);

    // The input has ended: next() gives the bytes of an unfinished sequence
    // as refused keys, and then nothing.
    void finish();

    // The same, appending every key that is complete.
    void decode(std::uint8_t byte, std::vector<Key>& keys);
    void decode(std::span<const std::uint8_t> bytes, std::vector<Key>& keys);
    void finish(std::vector<Key>& keys);

private:
    static constexpr std::uint8_t kCarriageReturn = 13;

    // The key of a byte that begins one; nothing for the lead of a UTF-8
    // sequence, and for an LF that belongs to the CR before it.
    std::optional<Key> decodeLead(std::uint8_t byte);
    void refusePending();

    // The UTF-8 sequence being read: its lead, the code point so far, and how
    // many of its bytes have come.
    Utf8Lead lead_{};
    char32_t codePoint_ = 0;
    int pendingLength_ = 0;
    // The bytes of a sequence that broke off, each still to be given as a
    // refused key before the byte that broke it.
    int refusalsOwed_ = 0;
    // A CR was Enter at once; an LF right behind it belongs to it.
    bool afterCarriageReturn_ = false;
};

}  // namespace lifeexp
