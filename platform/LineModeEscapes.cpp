/*
 * Filters terminal input one byte at a time through a state machine, copying text out and dropping
 * escape sequences whole. take() feeds each byte to step(), and the state outlives the call, so a
 * sequence split between two calls is still dropped. Once the input has ended, finish() tells
 * whether a lone ESC is still owed.
 */
#include "platform/LineModeEscapes.h"

#include "platform/KeyTable.h"

namespace lifeexp {

namespace {

constexpr std::uint8_t kBel = 7;
constexpr std::uint8_t kCarriageReturn = 13;

bool isLineEnd(std::uint8_t b) { return b == kLineFeed || b == kCarriageReturn; }
bool isControl(std::uint8_t b) { return b < 0x20; }
bool isParameterOrIntermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x3F; }
bool isParameter(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool isFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool introducesString(std::uint8_t b) {
    return b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_';
}

}  // namespace

std::size_t LineModeEscapes::take(std::span<const std::uint8_t> in, std::uint8_t* out) {
    std::size_t written = 0;
    // Two bytes come from one step only when an ESC was held before it, so the total stays within
    // room().
    for (const std::uint8_t byte : in) written += step(byte, out + written);
    return written;
}

bool LineModeEscapes::finish() {
    // An unfinished sequence gives false: its bytes were dropped as they came.
    const bool held = state_ == State::Escape;
    state_ = State::Text;
    return held;
}

std::size_t LineModeEscapes::step(std::uint8_t byte, std::uint8_t* out) {
    switch (state_) {
        case State::Text:
            if (byte == kEscapeIntroducer) {
                state_ = State::Escape;
                return 0;
            }
            out[0] = byte;
            return 1;
        case State::Escape:
            if (byte == '[') {
                state_ = State::Csi;
                return 0;
            }
            if (byte == 'O') {
                state_ = State::Ss3;
                return 0;
            }
            if (introducesString(byte)) {
                state_ = State::String;
                return 0;
            }
            // Not a sequence: the Esc key, and this byte as it comes.
            out[0] = kEscapeIntroducer;
            // Set before the recursion, so that a second ESC is held in turn: ESC ESC A gives ESC,
            // then ESC A.
            state_ = State::Text;
            return 1 + step(byte, out + 1);
        case State::Csi:
        case State::Ss3: {
            // ESC O 5 A is dropped whole, but a space after ESC O breaks it off and stays.
            const bool continues =
                state_ == State::Csi ? isParameterOrIntermediate(byte) : isParameter(byte);
            if (continues) return 0;
            if (isFinal(byte)) {
                state_ = State::Text;
                return 0;
            }
            if (isControl(byte) && byte != kEscapeIntroducer && !isLineEnd(byte)) {
                out[0] = byte;  // a key of its own; the sequence goes on
                return 1;
            }
            // A line end, an ESC or a byte of no class breaks it off.
            state_ = State::Text;
            return step(byte, out);
        }
        case State::String:
            if (byte == kBel) {
                state_ = State::Text;
            } else if (byte == kEscapeIntroducer) {
                state_ = State::StringEscape;
            } else if (isLineEnd(byte)) {
                state_ = State::Text;
                // An unterminated string therefore swallows no more than the rest of its line.
                return step(byte, out);
            }
            return 0;
        case State::StringEscape:
            if (byte == '\\') {
                state_ = State::Text;
                return 0;
            }
            // An ESC that is not ST begins the next sequence.
            state_ = State::Escape;
            // Inside a string, ESC [ A thus ends the string and is itself dropped as a CSI.
            return step(byte, out);
    }
    return 0;
}

}  // namespace lifeexp
