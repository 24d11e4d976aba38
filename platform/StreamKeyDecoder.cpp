#include "platform/StreamKeyDecoder.h"

#include "platform/Cp437.h"
#include "platform/KeyTable.h"

namespace lifeexp {
namespace {

constexpr std::uint8_t kCarriageReturn = 13;

}  // namespace

void StreamKeyDecoder::decode(std::uint8_t byte, std::vector<Key>& keys) {
    if (pendingLength_ > 0) {
        if (utf8Continues(lead_, pendingLength_, byte)) {
            codePoint_ = utf8Extend(codePoint_, byte);
            if (++pendingLength_ < lead_.length) return;
            if (auto code = cp437Code(codePoint_)) {
                keys.push_back(character(*code));
                pendingLength_ = 0;
            } else {
                refusePending(keys);  // a character that code page 437 lacks
            }
            return;
        }
        // The sequence broke off: its bytes are refused and this byte starts afresh.
        refusePending(keys);
    }
    decodeLead(byte, keys);
}

void StreamKeyDecoder::decode(std::span<const std::uint8_t> bytes, std::vector<Key>& keys) {
    for (const std::uint8_t byte : bytes) decode(byte, keys);
}

void StreamKeyDecoder::decodeLead(std::uint8_t byte, std::vector<Key>& keys) {
    const bool lineFeedBelongsToEnter = afterCarriageReturn_;
    afterCarriageReturn_ = byte == kCarriageReturn;
    if (byte == kLineFeed && lineFeedBelongsToEnter) return;
    if (byte < 0x80) {
        keys.push_back(streamAsciiKey(byte));
    } else if (const Utf8Lead lead = utf8Lead(byte); lead.length > 0) {
        lead_ = lead;
        codePoint_ = lead.bits;
        pendingLength_ = 1;
    } else {
        keys.push_back(named(KeyName::Refused));
    }
}

void StreamKeyDecoder::finish(std::vector<Key>& keys) { refusePending(keys); }

void StreamKeyDecoder::refusePending(std::vector<Key>& keys) {
    keys.insert(keys.end(), static_cast<std::size_t>(pendingLength_), named(KeyName::Refused));
    pendingLength_ = 0;
}

}  // namespace lifeexp
