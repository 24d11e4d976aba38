// The escape sequences in the input of a terminal in its own line mode
// (plain lines, or `lifeexp | tee log`, where standard input is the
// terminal): there the keys without a character of their own (the arrows,
// Home, Delete, the function keys) reach the program as the sequences the
// terminal sends for them, inside the line, after the terminal's own editing.
// Such a sequence is not text: it is taken out of the bytes whole, by
// ECMA-48's byte classes, and the rest of the line is read as it stands.
// - CSI (ESC [) runs over parameter and intermediate bytes (0x20-0x3F) to its
//   final byte (0x40-0x7E); SS3 (ESC O) over parameter bytes to its final
//   byte;
// - OSC, DCS, SOS, PM and APC (ESC ] P X ^ _) run to ST (ESC \) or BEL;
// - inside any of them a line end (CR, LF) ends the sequence and stays: a
//   sequence never takes the line end that sends the line; another control
//   byte inside a CSI or SS3 stays, as a key of its own; an ESC begins the
//   next sequence; in CSI and SS3 any other byte breaks the sequence off and
//   stays;
// - ESC followed by anything else stays, as the Esc key, and so does an ESC
//   that the input ends on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lifeexp {

class LineModeEscapes {
public:
    // The most bytes take() writes for `in`: an ESC held from the bytes
    // before may come out in front of them.
    static constexpr std::size_t room(std::size_t in) { return in + 1; }

    // Writes to `out` the bytes of `in` that are no part of an escape
    // sequence, in order; returns how many. An ESC at the end of `in` is held
    // until the byte after it shows what it begins.
    std::size_t take(std::span<const std::uint8_t> in, std::uint8_t* out);

    // The input ended: whether an ESC was held, which then stands alone.
    bool finish();

private:
    enum class State { Text, Escape, Csi, Ss3, String, StringEscape };

    // One byte in `state_`: writes what stays to `out` (at most two bytes)
    // and returns how many.
    std::size_t step(std::uint8_t byte, std::uint8_t* out);

    State state_ = State::Text;
};

}  // namespace lifeexp
