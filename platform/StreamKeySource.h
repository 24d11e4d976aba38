// Keys from a byte stream (standard input as a pipe or a file), decoded by
// the stream's rules (platform/StreamKeyDecoder.h). From a terminal in its
// own line mode (plain lines, or standard output a pipe), the escape
// sequences that its keys send are taken out first (platform/LineModeEscapes.h);
// from anything else every byte is a key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "console/Key.h"
#include "platform/LineModeEscapes.h"
#include "platform/StreamKeyDecoder.h"

namespace lifeexp {

// Reads keys from a file descriptor. An interrupt noted since the last key
// (platform/SignalNotes.h) comes first, as Break; while it blocks for input an
// interrupt wakes it with Break, also one that arrives after the note was
// looked at and before the wait began. After end of input, or an error
// reading, it gives EndOfInput from then on and reads no more; an error is
// kept, so that the run, which ends as at end of input, can then say that
// the input could not be read.
class StreamKeySource final : public KeySource {
public:
    // `beforeWait` runs each time the source is about to block for input
    // that has not come (a look that does not wait found none): after it has
    // looked at the interrupt note, before the wait. The program shows its
    // held output there; tests note an interrupt.
    explicit StreamKeySource(int fd, std::function<void()> beforeWait = {});
    Key nextKey() override;

    // The errno of the failure that ended the input; 0 when it ended (or has
    // not yet) as a stream ends.
    int readError() const { return readError_; }

private:
    // Reads once more (waiting if none is there) until bytes come or the
    // input ends; false when an interrupt came first.
    bool fill();

    int fd_;
    std::function<void()> beforeWait_;
    StreamKeyDecoder decoder_;
    std::array<std::uint8_t, 4096> buffer_{};  // the bytes of one read
    // From a terminal: its escape sequences, and what is kept of a read.
    std::optional<LineModeEscapes> escapes_;
    std::array<std::uint8_t, LineModeEscapes::room(4096)> kept_{};
    std::span<const std::uint8_t> unread_;  // the bytes read and not yet decoded
    bool ended_ = false;
    int readError_ = 0;
};

}  // namespace lifeexp
