// Keys as the line entry sees them, and the source they come from. The
// platform decodes its own input (terminal sequences, or the bytes of a
// stream) into these keys; the line entry never sees raw bytes.
#pragma once

#include <cstdint>

namespace lifeexp {

enum class KeyName : std::uint8_t {
    Character,  // a character to enter; `code` is its code in the screen's character set
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    End,
    CtrlEnd,  // erase to the end of the line
    Escape,   // erase the whole entry and begin again
    Insert,   // toggle insert mode
    Tab,
    Break,       // Ctrl-C typed, or an interrupt noted since the last key wait
    Refused,     // a key the entry cannot use: the refusal tone
    EndOfInput,  // the input is exhausted; no key will ever come again
};

struct Key {
    KeyName name = KeyName::Refused;
    std::uint8_t code = 0;  // for KeyName::Character only

    friend bool operator==(const Key&, const Key&) = default;
};

// A key without a character (any name but Character), and a character to enter.
constexpr Key named(KeyName name) { return Key{name, 0}; }
constexpr Key character(std::uint8_t code) { return Key{KeyName::Character, code}; }

// Blocks until the next key. An interrupt noted at any time since the last
// call is reported as KeyName::Break before any further input is read.
class KeySource {
public:
    virtual ~KeySource() = default;
    virtual Key nextKey() = 0;
};

}  // namespace lifeexp
