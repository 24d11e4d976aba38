/*
 * Turns a byte stream into keys, one for each pull. The loop in next() pays owed refusals, then
 * starts a key through decodeLead() or extends the sequence begun there. That progress lives in
 * the members, so a character split between two spans still decodes; both decode() overloads and
 * finish(keys) drain the same loop.
 */
#include "platform/StreamKeyDecoder.h"

#include "platform/Cp437.h"

namespace lifeexp {

std::optional<Key> StreamKeyDecoder::next(std::span<const std::uint8_t>& bytes) {
    for (;;) {
        // Comes before the test for empty bytes, so that refusals owed after finish() need no
        // input.
        if (refusalsOwed_ > 0) {
            --refusalsOwed_;
            return named(KeyName::Refused);
        }
        if (bytes.empty()) return std::nullopt;
        const std::uint8_t byte = bytes.front();
        if (pendingLength_ == 0) {
            bytes = bytes.subspan(1);
            if (const std::optional<Key> key = decodeLead(byte)) return key;
            continue;
        }
        // E2 82 41: the 41 finds two bytes pending, so two refusals come out, then the key of 41,
        // which was not consumed.
        if (!utf8Continues(lead_, pendingLength_, byte)) {
            // The sequence broke off: its bytes are refused, and this byte
            // starts afresh after them.
            refusePending();
            continue;
        }
        bytes = bytes.subspan(1);
        codePoint_ = utf8Extend(codePoint_, byte);
        if (++pendingLength_ < lead_.length) continue;
        if (const std::optional<std::uint8_t> code = cp437Code(codePoint_)) {
            pendingLength_ = 0;
            return character(*code);
        }
        refusePending();  // a character that code page 437 lacks
    }
}

std::optional<Key> StreamKeyDecoder::decodeLead(std::uint8_t byte) {
    // Read before it is overwritten: CR LF LF gives two Enters, as the first LF clears the flag.
    const bool lineFeedBelongsToEnter = afterCarriageReturn_;
    afterCarriageReturn_ = byte == kCarriageReturn;
    if (byte == kLineFeed && lineFeedBelongsToEnter) return std::nullopt;
    if (byte < 0x80) return streamAsciiKey(byte);
    if (const Utf8Lead lead = utf8Lead(byte); lead.length > 0) {
        lead_ = lead;
        codePoint_ = lead.bits;
        pendingLength_ = 1;
        return std::nullopt;
    }
    return named(KeyName::Refused);
}

void StreamKeyDecoder::refusePending() {
    // Adds nothing when no sequence is open, so a repeated finish() is harmless.
    refusalsOwed_ += pendingLength_;
    pendingLength_ = 0;
}

void StreamKeyDecoder::finish() { refusePending(); }

void StreamKeyDecoder::decode(std::uint8_t byte, std::vector<Key>& keys) {
    decode(std::span(&byte, 1), keys);
}

void StreamKeyDecoder::decode(std::span<const std::uint8_t> bytes, std::vector<Key>& keys) {
    while (const std::optional<Key> key = next(bytes)) keys.push_back(*key);
}

void StreamKeyDecoder::finish(std::vector<Key>& keys) {
    finish();
    std::span<const std::uint8_t> none;
    while (const std::optional<Key> key = next(none)) keys.push_back(*key);
}

}  // namespace lifeexp
