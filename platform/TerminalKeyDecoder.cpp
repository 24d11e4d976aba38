#include "platform/TerminalKeyDecoder.h"

#include <algorithm>
#include <cstdint>

#include "platform/Cp437.h"
#include "platform/KeyTable.h"
#include "platform/Utf8.h"

namespace lifeexp {

namespace {

std::uint8_t byteAt(std::string_view bytes, std::size_t i) {
    return static_cast<std::uint8_t>(bytes[i]);
}

DecodedKey refused(std::size_t length) { return {named(KeyName::Refused), length}; }

// One UTF-8 character from a lead byte of 0x80 or more. An invalid sequence
// is refused up to (not including) the first byte that cannot continue it,
// so a stray byte never swallows the key behind it.
std::optional<DecodedKey> decodeUtf8(std::string_view bytes, bool moreMayFollow) {
    const Utf8Lead lead = utf8Lead(byteAt(bytes, 0));
    if (lead.length == 0) return refused(1);
    const auto length = static_cast<std::size_t>(lead.length);
    char32_t codePoint = lead.bits;
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) {
            if (moreMayFollow) return std::nullopt;
            return refused(i);
        }
        const std::uint8_t next = byteAt(bytes, i);
        if (!utf8Continues(lead, static_cast<int>(i), next)) return refused(i);
        codePoint = utf8Extend(codePoint, next);
    }
    const std::optional<std::uint8_t> code = cp437Code(codePoint);
    if (!code) return refused(length);
    return DecodedKey{character(*code), length};
}

// The parameters of a CSI sequence: up to two decimal numbers separated by
// ';', each 1 when left out. Any other parameter byte ('?', '<', ':' …)
// marks a sequence the editor does not know.
struct CsiParameters {
    int first = 1;
    int modifier = 1;  // 1 plain, 5 Ctrl, anything else another modifier
    bool valid = true;
};

CsiParameters parseParameters(std::string_view text) {
    CsiParameters result;
    int values[2] = {1, 1};
    int index = 0;
    bool hasDigits = false;
    int value = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            hasDigits = true;
            // No key has a number this large: held at a bound, and refused.
            value = std::min(value * 10 + (c - '0'), 10000);
            if (value > 9999) result.valid = false;
        } else if (c == ';' && index == 0) {
            if (hasDigits) values[0] = value;
            index = 1;
            hasDigits = false;
            value = 0;
        } else {
            result.valid = false;
            return result;
        }
    }
    if (hasDigits) values[index] = value;
    result.first = values[0];
    result.modifier = values[1];
    return result;
}

constexpr int kPlain = 1;
constexpr int kCtrl = 5;

// The arrows and Home/End, in their CSI and SS3 forms, with the modifier of
// their parameters; every other final byte of these forms is refused.
Key cursorKey(std::uint8_t final, int modifier) {
    if (modifier == kCtrl && final == 'F') return named(KeyName::CtrlEnd);
    if (modifier != kPlain) return named(KeyName::Refused);
    switch (final) {
        case 'C':
            return named(KeyName::Right);
        case 'D':
            return named(KeyName::Left);
        case 'F':
            return named(KeyName::End);
        default:  // Up, Down, Home, the function keys and the rest
            return named(KeyName::Refused);
    }
}

Key csiKey(std::string_view parameterBytes, bool hasIntermediates, std::uint8_t final) {
    const CsiParameters p = parseParameters(parameterBytes);
    if (!p.valid || hasIntermediates) return named(KeyName::Refused);
    switch (final) {
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'F':
        case 'H':
            if (p.first != 1) return named(KeyName::Refused);
            return cursorKey(final, p.modifier);
        case '~':
            // VT220 editing keys: 1/7 Home, 2 Ins, 3 Del, 4/8 End, 5/6 Page Up/Down.
            if (p.modifier == kPlain) {
                if (p.first == 2) return named(KeyName::Insert);
                if (p.first == 3) return named(KeyName::Delete);
                if (p.first == 4 || p.first == 8) return named(KeyName::End);
            } else if (p.modifier == kCtrl) {
                if (p.first == 4 || p.first == 8) return named(KeyName::CtrlEnd);
                if (p.first == 6) return character(1);  // Ctrl-Page Down
            }
            return named(KeyName::Refused);
        case '^':
            // rxvt marks Ctrl with '^' in place of '~'.
            if (p.modifier != kPlain) return named(KeyName::Refused);
            if (p.first == 4 || p.first == 8) return named(KeyName::CtrlEnd);
            if (p.first == 6) return character(1);
            return named(KeyName::Refused);
        default:
            return named(KeyName::Refused);
    }
}

// SS3's modified forms carry the modifier alone: ESC O 5 F is Ctrl-End.
Key ss3Key(std::string_view parameterBytes, std::uint8_t final) {
    const CsiParameters p = parseParameters(parameterBytes);
    if (!p.valid || parameterBytes.find(';') != std::string_view::npos) {
        return named(KeyName::Refused);
    }
    return cursorKey(final, p.first);
}

// ECMA-48's classes of the bytes after a control sequence's introducer.
bool isParameterByte(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool isIntermediateByte(std::uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool isFinalByte(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// A control byte other than ESC, inside a CSI or SS3 sequence: a key of its
// own, and the sequence goes on without it.
bool isEmbeddedControl(std::uint8_t b) { return b < 0x20 && b != kEscapeIntroducer; }

DecodedKey embeddedControl(std::size_t at, std::uint8_t control) {
    return {terminalAsciiKey(control), 1, at};
}

// The bytes ran out before the key was whole: nothing yet while more may
// follow, else all of them are one refused key.
std::optional<DecodedKey> unfinished(std::string_view bytes, bool moreMayFollow) {
    if (moreMayFollow) return std::nullopt;
    return refused(bytes.size());
}

// An X10 mouse report, ESC [ M and three bytes of 32 plus the button, the
// column and the row, at bytes[0..2]. A control byte is no part of one and
// breaks it off.
std::optional<DecodedKey> decodeMouseReport(std::string_view bytes, bool moreMayFollow) {
    constexpr std::size_t kLength = 6;
    for (std::size_t i = 3; i < kLength; ++i) {
        if (i == bytes.size()) return unfinished(bytes, moreMayFollow);
        if (byteAt(bytes, i) < 0x20) return refused(i);
    }
    return refused(kLength);
}

// ESC [ at bytes[0..1]: parameter and intermediate bytes, as many as there
// are, up to the final byte, so that no byte of a sequence of any length is
// left over. Only two parameters are kept (parseParameters); a sequence whose
// parameters do not follow its intermediates is refused.
std::optional<DecodedKey> decodeCsi(std::string_view bytes, bool moreMayFollow) {
    std::size_t i = 2;
    std::size_t parametersEnd = 0;  // 0 until an intermediate byte is seen
    bool ordered = true;
    for (; i < bytes.size(); ++i) {
        const std::uint8_t b = byteAt(bytes, i);
        if (isParameterByte(b)) {
            if (parametersEnd != 0) ordered = false;
        } else if (isIntermediateByte(b)) {
            if (parametersEnd == 0) parametersEnd = i;
        } else {
            break;
        }
    }
    if (i == bytes.size()) return unfinished(bytes, moreMayFollow);
    const std::uint8_t final = byteAt(bytes, i);
    if (isEmbeddedControl(final)) return embeddedControl(i, final);
    // A byte of no other class here (another ESC, a byte of 0x80 or more)
    // breaks the sequence off; that byte begins the next key.
    if (!isFinalByte(final)) return refused(i);
    if (i == 2 && final == '[') {
        // The Linux console's F1–F5: ESC [ [ A to ESC [ [ E.
        if (i + 1 == bytes.size()) return unfinished(bytes, moreMayFollow);
        return refused(isFinalByte(byteAt(bytes, i + 1)) ? i + 2 : i + 1);
    }
    if (i == 2 && final == 'M') return decodeMouseReport(bytes, moreMayFollow);
    if (!ordered) return refused(i + 1);
    const bool hasIntermediates = parametersEnd != 0;
    const std::string_view parameters = bytes.substr(2, (hasIntermediates ? parametersEnd : i) - 2);
    return DecodedKey{csiKey(parameters, hasIntermediates, final), i + 1};
}

// ESC O at bytes[0..1]: SS3, one final byte, with parameter bytes before it
// in the modified forms (ESC O 5 F, ESC O 2 P). Anything else after ESC O is
// Alt-O followed by a key of its own.
std::optional<DecodedKey> decodeSs3(std::string_view bytes, bool moreMayFollow) {
    std::size_t i = 2;
    while (i < bytes.size() && isParameterByte(byteAt(bytes, i))) ++i;
    if (i == bytes.size()) return unfinished(bytes, moreMayFollow);
    const std::uint8_t final = byteAt(bytes, i);
    if (isEmbeddedControl(final)) return embeddedControl(i, final);
    if (!isFinalByte(final)) return refused(i);
    return DecodedKey{ss3Key(bytes.substr(2, i - 2), final), i + 1};
}

// The introducers of ECMA-48's control strings: OSC, DCS, SOS, PM and APC.
bool introducesString(std::uint8_t b) {
    return b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_';
}

constexpr std::uint8_t kBel = 7;
// ST, the string terminator, is ESC and this byte.
constexpr std::uint8_t kStringTerminatorFinal = '\\';

// A control string at bytes[0..1], up to ST (ESC \) or BEL, whatever it
// holds. An ESC that does not begin ST breaks it off and begins the next key.
// A string that never ends is held for as long as more may follow; the key
// source bounds that by time.
std::optional<DecodedKey> decodeString(std::string_view bytes, bool moreMayFollow) {
    for (std::size_t i = 2; i < bytes.size(); ++i) {
        const std::uint8_t b = byteAt(bytes, i);
        if (b == kBel) return refused(i + 1);
        if (b != kEscapeIntroducer) continue;
        if (i + 1 == bytes.size()) break;
        if (byteAt(bytes, i + 1) == kStringTerminatorFinal) return refused(i + 2);
        return refused(i);
    }
    return unfinished(bytes, moreMayFollow);
}

std::optional<DecodedKey> decode(std::string_view bytes, bool moreMayFollow, bool altAllowed);

// ESC at bytes[0].
std::optional<DecodedKey> decodeEscape(std::string_view bytes, bool moreMayFollow,
                                       bool altAllowed) {
    if (bytes.size() == 1) {
        if (moreMayFollow) return std::nullopt;
        return DecodedKey{named(KeyName::Escape), 1};
    }
    const std::uint8_t second = byteAt(bytes, 1);
    if (second == '[') return decodeCsi(bytes, moreMayFollow);
    if (second == 'O') return decodeSs3(bytes, moreMayFollow);
    if (introducesString(second)) return decodeString(bytes, moreMayFollow);
    if (!altAllowed) return DecodedKey{named(KeyName::Escape), 1};
    // Alt with a key: ESC and that key's bytes, refused as one key. An Alt
    // sequence is never itself Alt-prefixed again, so ESC ESC ESC is Alt-Esc
    // followed by Esc.
    const std::optional<DecodedKey> inner = decode(bytes.substr(1), moreMayFollow, false);
    if (!inner) return std::nullopt;
    if (inner->start != 0) return DecodedKey{inner->key, inner->length, 1 + inner->start};
    return refused(1 + inner->length);
}

std::optional<DecodedKey> decode(std::string_view bytes, bool moreMayFollow, bool altAllowed) {
    if (bytes.empty()) return std::nullopt;
    const std::uint8_t first = byteAt(bytes, 0);
    if (first == kEscapeIntroducer) return decodeEscape(bytes, moreMayFollow, altAllowed);
    if (first < 0x80) return DecodedKey{terminalAsciiKey(first), 1};
    return decodeUtf8(bytes, moreMayFollow);
}

}  // namespace

std::optional<DecodedKey> decodeKey(std::string_view bytes, bool moreMayFollow) {
    return decode(bytes, moreMayFollow, true);
}

std::optional<Key> TerminalKeyDecoder::next(bool moreMayFollow) {
    const std::optional<DecodedKey> decoded = decodeKey(pending_, moreMayFollow);
    if (!decoded) return std::nullopt;
    pending_.erase(decoded->start, decoded->length);
    return decoded->key;
}

}  // namespace lifeexp
