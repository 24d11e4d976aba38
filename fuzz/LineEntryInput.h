// How the line-entry fuzzers read their input: one entry after another, each
// three bytes that place it and say how its keys come, then its keys, a byte
// each, up to the key that ends the entry. The first byte's bit 0 chooses the
// width (40 or 80), its other bits are the fuzzer's own; the second byte
// chooses the start's row, the third its column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "console/Display.h"
#include "console/Key.h"
#include "console/Screen.h"
#include "support/FakeDisplay.h"

namespace lifeexp::fuzzing {

inline constexpr std::size_t kEntryHeader = 3;  // the bytes before an entry's keys
inline constexpr std::uint8_t kPrompt = 'P';    // the cells before the start on its row

// Every key the editor knows, and the control characters it takes as text.
inline Key decodeKey(std::uint8_t byte) {
    static constexpr KeyName kEditing[] = {
        KeyName::Backspace, KeyName::Delete,  KeyName::Left,   KeyName::Right,
        KeyName::End,       KeyName::CtrlEnd, KeyName::Escape, KeyName::Insert,
        KeyName::Tab,       KeyName::Refused, KeyName::Left,
    };
    static constexpr std::uint8_t kControlCharacters[] = {7, 9, 10, 13, 0, 1};
    if (byte >= 32) return {KeyName::Character, byte};
    if (byte < 22) return {kEditing[byte % 11], 0};
    if (byte < 28) return {KeyName::Character, kControlCharacters[byte - 22]};
    if (byte < 30) return {KeyName::Enter, 0};
    if (byte == 30) return {KeyName::Break, 0};
    return {KeyName::EndOfInput, 0};
}

// A fresh screen with the entry's start chosen by its header: blank rows above
// the start's row, and the prompt before the start on it. The display's
// transcript begins with the entry.
class EntryScreen {
public:
    explicit EntryScreen(const std::uint8_t* header)
        : display(header[0] & 1 ? 40 : 80), screen(display) {
        const int startRow = header[1] % kTextRows + 1;
        const int startColumn = header[2] % display.width();
        screen.clear();
        for (int row = 1; row < startRow; ++row) screen.writeChar(13);
        for (int column = 0; column < startColumn; ++column) screen.writeChar(kPrompt);
        display.transcript.clear();
    }

    testing::FakeDisplay display;
    Screen screen;
};

// An entry's keys from its bytes, one by one.
class InputKeys : public KeySource {
public:
    explicit InputKeys(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    Key nextKey() override {
        if (next_ == bytes_.size()) return {KeyName::EndOfInput, 0};
        return decodeKey(bytes_[next_++]);
    }

    std::size_t used() const { return next_; }  // the keys taken so far

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t next_ = 0;
};

}  // namespace lifeexp::fuzzing
