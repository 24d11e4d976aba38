// The keys of a byte stream (standard input as a pipe or a file), so that a
// run can be scripted. Each byte is the key its code names in the line
// entry's key table (platform/KeyTable.h); LF, CR and CR LF are each one
// Enter; a UTF-8 character of code page 437 is typed as that character; every
// other byte of 128 or more, and the byte 0, is a refused key.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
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
    std::optional<Key> next(std::span<const std::uint8_t>& bytes) {
        // The common case without a call: a byte below 128, nothing pending.
        if ((refusalsOwed_ | pendingLength_) == 0 && !bytes.empty() && bytes.front() < 0x80) {
            const std::uint8_t byte = bytes.front();
            const bool lineFeedOfEnter = byte == kLineFeed && afterCarriageReturn_;
            afterCarriageReturn_ = byte == kCarriageReturn;
            bytes = bytes.subspan(1);
            if (!lineFeedOfEnter) return streamAsciiKey(byte);
        }
        return nextAfterChecks(bytes);
    }

    // The keys from the front of `bytes` on that are a byte typed as itself
    // (printable ASCII, and the control codes that the key table types), at
    // most `most`: taken as next() would take them, and given as those bytes,
    // which are their codes. None while a UTF-8 sequence is unfinished or its
    // refusals are still to come. Inline: a typed answer is taken as one.
    std::span<const std::uint8_t> takeCharacterRun(std::span<const std::uint8_t>& bytes,
                                                   std::size_t most) {
        if ((refusalsOwed_ | pendingLength_) != 0) return {};
        const std::size_t limit = std::min(most, bytes.size());
        std::size_t length = 0;
        while (length < limit && kTypedAsItself[bytes[length]]) ++length;
        if (length > 0) afterCarriageReturn_ = false;
        const std::span<const std::uint8_t> run = bytes.first(length);
        bytes = bytes.subspan(length);
        return run;
    }

    // The input has ended: next() gives the bytes of an unfinished sequence
    // as refused keys, and then nothing.
    void finish();

    // The same, appending every key that is complete.
    void decode(std::uint8_t byte, std::vector<Key>& keys);
    void decode(std::span<const std::uint8_t> bytes, std::vector<Key>& keys);
    void finish(std::vector<Key>& keys);

private:
    static constexpr std::uint8_t kCarriageReturn = 13;

    // The bytes that are, on their own, the character of their own code.
    static constexpr std::array<bool, 256> kTypedAsItself = [] {
        std::array<bool, 256> typed{};
        for (std::size_t byte = 0; byte < 0x80; ++byte) {
            typed[byte] =
                streamAsciiKey(static_cast<std::uint8_t>(byte)).name == KeyName::Character;
        }
        return typed;
    }();

    // next() in full.
    std::optional<Key> nextAfterChecks(std::span<const std::uint8_t>& bytes);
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
