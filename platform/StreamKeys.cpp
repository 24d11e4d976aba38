#include "platform/StreamKeys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Cp437.h"
#include "platform/Interrupt.h"
#include "platform/Utf8.h"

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

void StreamKeyDecoder::decodeLead(std::uint8_t byte, std::vector<Key>& keys) {
    const bool lineFeedBelongsToEnter = afterCarriageReturn_;
    afterCarriageReturn_ = byte == kCarriageReturn;
    if (byte == kCarriageReturn || byte == kLineFeed) {
        if (byte == kLineFeed && lineFeedBelongsToEnter) return;
        keys.push_back(named(KeyName::Enter));
    } else if (byte < 0x80) {
        keys.push_back(asciiKey(byte));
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
