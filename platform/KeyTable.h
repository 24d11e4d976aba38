// The line entry's key table for the bytes below 128, shared by the two key
// decoders (the terminal's and the stream's), and the exceptions each makes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/Key.h"

namespace lifeexp {

// The key each byte below 128 stands for in the line entry's key table: the
// control codes it names, and every other byte a character of its own
// (printable, or a control code entered as typed). The functions below take
// a byte below 128.
inline constexpr std::array<Key, 128> kKeyTable = [] {
    std::array<Key, 128> keys{};
    for (std::size_t byte = 0; byte < keys.size(); ++byte) {
        keys[byte] = character(static_cast<std::uint8_t>(byte));
    }
    keys[3] = named(KeyName::Break);      // Ctrl-C
    keys[5] = named(KeyName::CtrlEnd);    // Ctrl-E
    keys[8] = named(KeyName::Backspace);  // Ctrl-H
    keys[9] = named(KeyName::Tab);        // Ctrl-I
    keys[13] = named(KeyName::Enter);     // Ctrl-M
    keys[14] = named(KeyName::End);       // Ctrl-N
    keys[18] = named(KeyName::Insert);    // Ctrl-R
    keys[27] = named(KeyName::Escape);    // Esc
    keys[28] = named(KeyName::Right);     // Right arrow
    keys[29] = named(KeyName::Left);      // Left arrow
    keys[127] = named(KeyName::Delete);   // Del
    keys[0] = named(KeyName::Refused);    // Ctrl-@: a key without a character of its own
    keys[2] = named(KeyName::Refused);    // Ctrl-Left (Ctrl-B)
    keys[6] = named(KeyName::Refused);    // Ctrl-Right (Ctrl-F)
    keys[10] = named(KeyName::Refused);   // Ctrl-Enter (Ctrl-J)
    keys[11] = named(KeyName::Refused);   // Home (Ctrl-K)
    keys[12] = named(KeyName::Refused);   // Ctrl-Home (Ctrl-L)
    keys[30] = named(KeyName::Refused);   // Up arrow
    keys[31] = named(KeyName::Refused);   // Down arrow
    return keys;
}();

// The terminal's exceptions. Backspace sends 127 on today's terminals, so 127
// is Backspace like Ctrl-H; Del has an escape sequence of its own. ESC (27)
// begins an escape sequence; only alone, with nothing behind it in time, is
// it the table's Esc (see TerminalKeyDecoder).
inline constexpr std::uint8_t kTerminalBackspace = 127;
inline constexpr std::uint8_t kEscapeIntroducer = 27;

constexpr Key terminalAsciiKey(std::uint8_t byte) {
    if (byte == kTerminalBackspace) return named(KeyName::Backspace);
    return kKeyTable[byte];
}

// The stream's exception: a line feed ends a line of the input as CR does,
// so LF is Enter (and CR LF one Enter, see StreamKeyDecoder).
inline constexpr std::uint8_t kLineFeed = 10;

constexpr Key streamAsciiKey(std::uint8_t byte) {
    if (byte == kLineFeed) return named(KeyName::Enter);
    return kKeyTable[byte];
}

}  // namespace lifeexp
