// Random byte streams through the terminal key decoder. Invariants:
// - decoding never fails on complete input: every byte belongs to exactly one
//   key (the lengths add up to the input's size), and a key not at the front
//   is a control byte inside an escape sequence;
// - a key decoded while more bytes may follow is the key decoded once they
//   have come: waiting for more input never changes a key already given, and
//   a key is given without waiting once the byte behind it is there;
// - a Character key's code is what its bytes say: the byte itself for
//   printable ASCII and the control bytes the editor enters, a code page 437
//   glyph of two or more bytes otherwise;
// - a well-formed control sequence or string built from the input (CSI, SS3,
//   OSC/DCS/SOS/PM/APC, an X10 mouse report, the Linux console's function
//   keys), alone or between other input, is exactly one key and never a
//   Character (but Ctrl-Page Down, which the key table maps to the code 1),
//   and no prefix of it is a key while more may follow.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Cp437.h"
#include "platform/TerminalKeyDecoder.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void checkCharacter(std::string_view bytes, std::uint8_t code) {
    if (bytes.size() == 1) {
        check(static_cast<std::uint8_t>(bytes[0]) == code && code < 0x80);
        return;
    }
    // Ctrl-Page Down (CSI 6;5~, or rxvt's CSI 6^) enters the code 1.
    if (bytes[0] == '\x1b') {
        check(code == 1 && bytes[1] == '[' && (bytes.back() == '~' || bytes.back() == '^'));
        return;
    }
    // Otherwise one UTF-8 character: its glyph's form is exactly its bytes.
    std::string glyph;
    lifeexp::appendCp437Glyph(glyph, code);
    check(glyph == bytes);
}

// Whether `bytes` begin a control string (OSC, DCS, SOS, PM, APC), also
// behind an Alt ESC.
bool isString(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes[0] == '\x1b' && bytes[1] == '\x1b') bytes.remove_prefix(1);
    return bytes.size() >= 2 && bytes[0] == '\x1b' &&
           std::string_view("]PX^_").find(bytes[1]) != std::string_view::npos;
}

// Decodes all of `input` as complete, checking each key; returns a mark (1)
// at the offset of every key. A key is taken from the front of the bytes not
// yet taken, or is a control byte inside the sequence there, which is taken
// out of it.
std::string checkStream(std::string_view input) {
    std::string keyStarts(input.size() + 1, '\0');
    std::string pending(input);
    std::vector<std::size_t> offsets(input.size());  // of each pending byte in `input`
    for (std::size_t i = 0; i < offsets.size(); ++i) offsets[i] = i;
    while (!pending.empty()) {
        const std::string_view rest = pending;
        const auto key = lifeexp::decodeKey(rest, false);
        check(key.has_value());
        check(key->length >= 1 && key->start + key->length <= rest.size());
        keyStarts[offsets[key->start]] = 1;
        if (key->start != 0) {
            // Only a control byte but ESC, inside an escape sequence.
            const auto control = static_cast<std::uint8_t>(rest[key->start]);
            check(rest[0] == '\x1b' && key->length == 1 && control < 0x20 && control != 0x1b);
        }
        if (key->key.name == lifeexp::KeyName::Character) {
            checkCharacter(rest.substr(key->start, key->length), key->key.code);
        } else {
            check(key->key.code == 0);
        }
        // Read while more may follow, a prefix gives nothing or this same
        // key: never a shorter key that the later bytes would have changed.
        // The key is given as soon as the byte behind it is there, or the two
        // behind it when a control string is followed by an ESC, which may
        // begin its terminator.
        const std::size_t end = key->start + key->length;
        const std::size_t lookahead =
            isString(rest.substr(0, end)) && end < rest.size() && rest[end] == '\x1b' ? 2 : 1;
        const std::size_t longest = std::min(rest.size(), end + 8);
        for (std::size_t n = 1; n <= longest; ++n) {
            const auto early = lifeexp::decodeKey(rest.substr(0, n), true);
            if (early) check(*early == *key);
            if (n >= end + lookahead) check(early.has_value());
        }
        pending.erase(key->start, key->length);
        offsets.erase(offsets.begin() + static_cast<std::ptrdiff_t>(key->start),
                      offsets.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return keyStarts;
}

// Bytes of one ECMA-48 class, made from arbitrary ones.
char parameterByte(std::uint8_t b) { return static_cast<char>(0x30 + b % 16); }
char intermediateByte(std::uint8_t b) { return static_cast<char>(0x20 + b % 16); }
char finalByte(std::uint8_t b) { return static_cast<char>(0x40 + b % 63); }

// A well-formed sequence of the class `kind` selects, its variable bytes
// taken from `body`.
std::string buildSequence(std::uint8_t kind, std::string_view body) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(body[i]); };
    std::string sequence = "\x1b";
    switch (kind % 5) {
        case 0: {  // CSI: parameters, intermediates, final
            sequence += '[';
            const std::size_t split = body.empty() ? 0 : byte(0) % (body.size() + 1);
            for (std::size_t i = 1; i < split; ++i) sequence += parameterByte(byte(i));
            for (std::size_t i = std::max<std::size_t>(split, 1); i < body.size(); ++i) {
                sequence += intermediateByte(byte(i));
            }
            char final = finalByte(body.empty() ? 0 : byte(0));
            // ESC [ M and ESC [ [ alone begin the two forms below.
            if (sequence.size() == 2 && (final == 'M' || final == '[')) final = 'A';
            sequence += final;
            return sequence;
        }
        case 1: {  // SS3: parameters, final
            sequence += 'O';
            for (std::size_t i = 1; i < body.size(); ++i) sequence += parameterByte(byte(i));
            sequence += finalByte(body.empty() ? 0 : byte(0));
            return sequence;
        }
        case 2: {  // a control string, to BEL or ST
            constexpr std::array<char, 5> kIntroducers = {']', 'P', 'X', '^', '_'};
            sequence += kIntroducers[(kind / 5) % kIntroducers.size()];
            for (char c : body) {
                // Anything but the bytes that end a string.
                sequence += c == '\x1b' || c == '\a' ? 'x' : c;
            }
            sequence += (kind / 25) % 2 == 0 ? "\a" : "\x1b\\";
            return sequence;
        }
        case 3: {  // an X10 mouse report: three bytes of 32 or more
            sequence += "[M";
            for (std::size_t i = 0; i < 3; ++i) {
                const std::uint8_t b = i < body.size() ? byte(i) : 0;
                sequence += static_cast<char>(0x20 + b % 0xE0);
            }
            return sequence;
        }
        default:  // the Linux console's ESC [ [ and a final byte
            sequence += "[[";
            sequence += finalByte(body.empty() ? 0 : byte(0));
            return sequence;
    }
}

// The input's first three bytes choose the sequence's class, its length and
// a byte (anything but ESC, which would make it an Alt key) that stands
// between what comes before and the sequence; the rest gives the sequence's
// bytes and the input around it.
void checkEmbeddedSequence(std::string_view data) {
    if (data.size() < 3) return;
    const auto kind = static_cast<std::uint8_t>(data[0]);
    const auto length = static_cast<std::uint8_t>(data[1]);
    const char separator = data[2] == '\x1b' ? 'x' : data[2];
    std::string_view rest = data.substr(3);
    const std::string_view body = rest.substr(0, std::min<std::size_t>(length, rest.size()));
    rest.remove_prefix(body.size());
    const std::string_view before = rest.substr(0, rest.size() / 2);
    const std::string_view after = rest.substr(before.size());

    const std::string sequence = buildSequence(kind, body);
    const std::string input = std::string(before) + separator + sequence + std::string(after);
    const std::size_t at = before.size() + 1;
    const std::string keyStarts = checkStream(input);
    check(keyStarts[at] == 1);
    const auto key = lifeexp::decodeKey(std::string_view(input).substr(at), false);
    check(key->length == sequence.size());
    // The one sequence the key table maps to a character is Ctrl-Page Down.
    if (key->key.name == lifeexp::KeyName::Character) checkCharacter(sequence, key->key.code);
    // Alone, and cut short while more may follow: one key at its end, none before.
    check(lifeexp::decodeKey(sequence, true) == key);
    for (std::size_t n = 1; n < sequence.size(); ++n) {
        check(!lifeexp::decodeKey(std::string_view(sequence).substr(0, n), true));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkStream(input);
    checkEmbeddedSequence(input);
    return 0;
}
