// Keys from a byte stream (standard input as a pipe or a file), so that a
// run can be scripted. Each byte is the key its code names in the line
// entry's key table; LF, CR and CR LF are each one Enter; a UTF-8 character
// of code page 437 is typed as that character; every other byte of 128 or
// more, and the byte 0, is a refused key.
#pragma once

#include <array>
#include <cstdint>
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

// Reads keys from a file descriptor. An interrupt noted since the last key
// (platform/Interrupt.h) comes first, as Break; while it blocks for input an
// interrupt wakes it with Break. After end of input, or an error reading, it
// gives EndOfInput from then on and reads no more.
class StreamKeySource final : public KeySource {
public:
    explicit StreamKeySource(int fd) : fd_(fd) {}
    Key nextKey() override;

private:
    // Reads and decodes until a key is ready or the input ends; false when
    // an interrupt came first.
    bool fill();

    int fd_;
    StreamKeyDecoder decoder_;
    std::vector<Key> decoded_;
    std::size_t next_ = 0;  // the first key of decoded_ not yet given out
    std::array<std::uint8_t, 4096> buffer_{};
    std::size_t bufferBegin_ = 0;
    std::size_t bufferEnd_ = 0;
    bool ended_ = false;
};

}  // namespace lifeexp
