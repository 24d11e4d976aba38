// Random byte streams through the stream key decoder. Walking the input next
// to the keys, each key must account for the bytes at its place:
// - a Character is a byte typed as itself, or the UTF-8 form (two bytes or
//   more) of its code's code page 437 glyph, checked by encoding it again;
// - Enter is CR, LF, or CR LF; every other named key is its byte of the key
//   table; Refused is 0, a refused control byte, or a byte of 128 or more at
//   which no glyph's UTF-8 form begins;
// so every byte is consumed exactly once. Keys given before the input ends
// never change when more input follows. Decoded from pieces of the input as
// reads bring them (as long as the last byte says), they are the same keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Cp437.h"
#include "platform/StreamKeyDecoder.h"

namespace {

using lifeexp::Key;
using lifeexp::KeyName;

void check(bool condition) {
    if (!condition) std::abort();
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The UTF-8 form of every code's glyph, encoded once.
const std::string& glyphBytes(int code) {
    static const std::vector<std::string> table = [] {
        std::vector<std::string> forms(256);
        for (int c = 0; c < 256; ++c)
            lifeexp::appendCp437Glyph(forms[c], static_cast<std::uint8_t>(c));
        return forms;
    }();
    return table[static_cast<std::size_t>(code)];
}

bool glyphStartsAt(std::string_view rest) {
    // The codes whose glyph takes two bytes or more, by their first byte.
    static const std::vector<std::vector<int>> byLead = [] {
        std::vector<std::vector<int>> leads(256);
        for (int code = 0; code < 256; ++code) {
            const std::string& bytes = glyphBytes(code);
            if (bytes.size() >= 2) leads[static_cast<std::uint8_t>(bytes[0])].push_back(code);
        }
        return leads;
    }();
    for (int code : byLead[static_cast<std::uint8_t>(rest[0])]) {
        if (startsWith(rest, glyphBytes(code))) return true;
    }
    return false;
}

// The one byte that gives a named key (Enter aside), or -1.
int byteOf(KeyName name) {
    switch (name) {
        case KeyName::Backspace:
            return 8;
        case KeyName::Delete:
            return 127;
        case KeyName::Escape:
            return 27;
        case KeyName::Tab:
            return 9;
        case KeyName::Break:
            return 3;
        case KeyName::Insert:
            return 18;
        case KeyName::End:
            return 14;
        case KeyName::CtrlEnd:
            return 5;
        case KeyName::Left:
            return 29;
        case KeyName::Right:
            return 28;
        default:
            return -1;
    }
}

bool isKeyByte(std::uint8_t byte) {
    switch (byte) {
        case 0:
        case 2:
        case 3:
        case 5:
        case 6:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 18:
        case 27:
        case 28:
        case 29:
        case 30:
        case 31:
        case 127:
            return true;
        default:
            return false;
    }
}

// The number of input bytes `key` stands for at the start of `rest`.
std::size_t consumed(const Key& key, std::string_view rest) {
    check(!rest.empty());
    const auto first = static_cast<std::uint8_t>(rest[0]);
    switch (key.name) {
        case KeyName::Character: {
            if (first < 0x80) {
                check(first == key.code && !isKeyByte(first));
                return 1;
            }
            const std::string& bytes = glyphBytes(key.code);
            check(bytes.size() >= 2 && startsWith(rest, bytes));
            return bytes.size();
        }
        case KeyName::Enter:
            check(first == '\r' || first == '\n');
            return first == '\r' && rest.size() > 1 && rest[1] == '\n' ? 2 : 1;
        case KeyName::Refused:
            if (first < 0x80) {
                check(first == 0 || first == 2 || first == 6 || first == 11 || first == 12 ||
                      first == 30 || first == 31);
            } else {
                check(!glyphStartsAt(rest));
            }
            return 1;
        case KeyName::EndOfInput:
            check(false);  // the source's business, never the decoder's
            return 0;
        default:
            check(byteOf(key.name) == first);
            return 1;
    }
}

std::vector<Key> decode(std::string_view bytes, bool finish) {
    lifeexp::StreamKeyDecoder decoder;
    std::vector<Key> keys;
    for (char byte : bytes) decoder.decode(static_cast<std::uint8_t>(byte), keys);
    if (finish) decoder.finish(keys);
    return keys;
}

std::vector<Key> decodeInPieces(std::string_view input, std::size_t piece) {
    lifeexp::StreamKeyDecoder decoder;
    std::vector<Key> keys;
    for (std::size_t at = 0; at < input.size(); at += piece) {
        const std::string_view part = input.substr(at, piece);
        std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(part.data()),
                                            part.size());
        while (const std::optional<Key> key = decoder.next(bytes)) keys.push_back(*key);
        check(bytes.empty());
    }
    decoder.finish(keys);
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<Key> keys = decode(input, true);

    std::size_t at = 0;
    for (const Key& key : keys) {
        check(at < input.size());
        at += consumed(key, input.substr(at));
    }
    check(at == input.size());

    // A prefix gives a prefix of the keys: none is taken back or changed.
    if (size > 0) {
        const std::vector<Key> early = decode(input.substr(0, size / 2), false);
        check(early.size() <= keys.size());
        for (std::size_t i = 0; i < early.size(); ++i) check(early[i] == keys[i]);
    }
    if (size > 0) {
        const std::size_t piece = data[size - 1] % 32 + 1;
        check(decodeInPieces(input, piece) == keys);
    }
    return 0;
}
