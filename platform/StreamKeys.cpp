#include "platform/StreamKeys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Cp437.h"
#include "platform/Interrupt.h"

namespace lifeexp {
namespace {

constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;

Key named(KeyName name) { return Key{name, 0}; }
Key character(std::uint8_t code) { return Key{KeyName::Character, code}; }

// The key of a byte below 128, LF and CR aside.
Key asciiKey(std::uint8_t byte) {
    switch (byte) {
        case 0:
            return named(KeyName::Refused);
        case 3:
            return named(KeyName::Break);
        case 5:
            return named(KeyName::CtrlEnd);
        case 8:
            return named(KeyName::Backspace);
        case 9:
            return named(KeyName::Tab);
        case 14:
            return named(KeyName::End);
        case 18:
            return named(KeyName::Insert);
        case 27:
            return named(KeyName::Escape);
        case 28:
            return named(KeyName::Right);
        case 29:
            return named(KeyName::Left);
        case 127:
            return named(KeyName::Delete);
        // Home, Ctrl-Home, Up, Down, Ctrl-Left, Ctrl-Right.
        case 11:
        case 12:
        case 30:
        case 31:
        case 2:
        case 6:
            return named(KeyName::Refused);
        default:
            return character(byte);  // printable, or a control code entered as typed
    }
}

// The length of the UTF-8 sequence a lead byte starts, or 0 when the byte
// cannot start one (a continuation byte, an overlong lead C0/C1, or F5 up).
int sequenceLength(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether `byte` may follow the bytes of `sequence` so far. The second byte's
// range rules out overlong forms (E0, F0), surrogates (ED) and code points
// above U+10FFFF (F4).
bool continues(const std::array<std::uint8_t, 4>& sequence, int length, std::uint8_t byte) {
    if (length == 1) {
        switch (sequence[0]) {
            case 0xE0:
                return byte >= 0xA0 && byte <= 0xBF;
            case 0xED:
                return byte >= 0x80 && byte <= 0x9F;
            case 0xF0:
                return byte >= 0x90 && byte <= 0xBF;
            case 0xF4:
                return byte >= 0x80 && byte <= 0x8F;
            default:
                break;
        }
    }
    return byte >= 0x80 && byte <= 0xBF;
}

char32_t codePointOf(const std::array<std::uint8_t, 4>& sequence, int length) {
    static constexpr std::uint8_t kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t codePoint = sequence[0] & kLeadBits[length];
    for (int i = 1; i < length; ++i) codePoint = (codePoint << 6) | (sequence[i] & 0x3F);
    return codePoint;
}

}  // namespace

void StreamKeyDecoder::decode(std::uint8_t byte, std::vector<Key>& keys) {
    if (pendingLength_ > 0) {
        if (continues(pending_, pendingLength_, byte)) {
            pending_[pendingLength_++] = byte;
            if (pendingLength_ < sequenceLength_) return;
            if (auto code = cp437Code(codePointOf(pending_, sequenceLength_))) {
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

void StreamKeyDecoder::decodeLead(std::uint8_t byte, std::vector<Key>& keys) {
    const bool lineFeedBelongsToEnter = afterCarriageReturn_;
    afterCarriageReturn_ = byte == kCarriageReturn;
    if (byte == kCarriageReturn || byte == kLineFeed) {
        if (byte == kLineFeed && lineFeedBelongsToEnter) return;
        keys.push_back(named(KeyName::Enter));
    } else if (byte < 0x80) {
        keys.push_back(asciiKey(byte));
    } else if (int length = sequenceLength(byte)) {
        pending_[0] = byte;
        pendingLength_ = 1;
        sequenceLength_ = length;
    } else {
        keys.push_back(named(KeyName::Refused));
    }
}

void StreamKeyDecoder::finish(std::vector<Key>& keys) { refusePending(keys); }

void StreamKeyDecoder::refusePending(std::vector<Key>& keys) {
    keys.insert(keys.end(), static_cast<std::size_t>(pendingLength_), named(KeyName::Refused));
    pendingLength_ = 0;
}

Key StreamKeySource::nextKey() {
    // The flag alone first: keys already read need no system call.
    if (interruptPending() && takeInterrupt()) return named(KeyName::Break);
    if (next_ == decoded_.size()) {
        decoded_.clear();
        next_ = 0;
        if (!fill()) return named(KeyName::Break);
    }
    if (next_ < decoded_.size()) return decoded_[next_++];
    return named(KeyName::EndOfInput);
}

bool StreamKeySource::fill() {
    while (decoded_.empty()) {
        if (bufferBegin_ < bufferEnd_) {
            decoder_.decode(buffer_[bufferBegin_++], decoded_);
            continue;
        }
        if (ended_) return true;

        pollfd ready[2] = {{fd_, POLLIN, 0}, {interruptFd(), POLLIN, 0}};
        if (poll(ready, 2, -1) < 0) {
            if (errno == EINTR) {
                if (takeInterrupt()) return false;
                continue;
            }
            ended_ = true;  // cannot wait for input: as good as none left
        } else if ((ready[1].revents & POLLIN) != 0 && takeInterrupt()) {
            return false;
        } else if (ready[0].revents != 0) {
            const ssize_t got = read(fd_, buffer_.data(), buffer_.size());
            if (got > 0) {
                bufferBegin_ = 0;
                bufferEnd_ = static_cast<std::size_t>(got);
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                // End of input, or input that cannot be read (a closed
                // descriptor, an I/O error): no key will come again.
                ended_ = true;
            }
        }
        if (ended_) decoder_.finish(decoded_);
    }
    return true;
}

}  // namespace lifeexp
