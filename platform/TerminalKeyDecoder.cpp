#include "platform/TerminalKeyDecoder.h"

#include <algorithm>
#include <cstdint>

#include "platform/Cp437.h"
#include "platform/KeyTable.h"
#include "platform/Utf8.h"

namespace lifeexp {

namespace {

// Longer than any sequence a terminal sends for a key; a run of parameter
// bytes beyond it is cut off rather than held without end.
constexpr std::size_t kMaxSequence = 32;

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

// The arrows and Home/End, in their CSI and SS3 forms.
Key cursorKey(std::uint8_t final) {
    switch (final) {
        case 'C':
            return named(KeyName::Right);
        case 'D':
            return named(KeyName::Left);
        case 'F':
            return named(KeyName::End);
        default:  // Up, Down, Home and the rest
            return named(KeyName::Refused);
    }
}

Key csiKey(std::string_view parameterBytes, bool hasIntermediates, std::uint8_t final) {
    const CsiParameters p = parseParameters(parameterBytes);
    if (!p.valid || hasIntermediates) return named(KeyName::Refused);
    constexpr int kPlain = 1;
    constexpr int kCtrl = 5;
    switch (final) {
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'F':
        case 'H':
            if (p.first != 1) return named(KeyName::Refused);
            if (p.modifier == kPlain) return cursorKey(final);
            if (p.modifier == kCtrl && final == 'F') return named(KeyName::CtrlEnd);
            return named(KeyName::Refused);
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

bool isFinalByte(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// ESC [ at bytes[0..1].
std::optional<DecodedKey> decodeCsi(std::string_view bytes, bool moreMayFollow) {
    std::size_t i = 2;
    while (i < bytes.size() && i < kMaxSequence && byteAt(bytes, i) >= 0x30 &&
           byteAt(bytes, i) <= 0x3F) {
        ++i;
    }
    const std::size_t parametersEnd = i;
    while (i < bytes.size() && i < kMaxSequence && byteAt(bytes, i) >= 0x20 &&
           byteAt(bytes, i) <= 0x2F) {
        ++i;
    }
    if (i == kMaxSequence) return refused(i);
    if (i == bytes.size()) {
        if (moreMayFollow) return std::nullopt;
        return refused(i);
    }
    const std::uint8_t final = byteAt(bytes, i);
    // A byte of no class here (a control byte, another ESC, a byte of 0x80
    // or more) breaks the sequence off; that byte is a key of its own.
    if (!isFinalByte(final)) return refused(i);
    if (final == '[' && i == 2) {
        // The Linux console's F1–F5: ESC [ [ A to ESC [ [ E.
        if (i + 1 == bytes.size()) {
            if (moreMayFollow) return std::nullopt;
            return refused(i + 1);
        }
        return refused(isFinalByte(byteAt(bytes, i + 1)) ? i + 2 : i + 1);
    }
    const std::string_view parameters = bytes.substr(2, parametersEnd - 2);
    return DecodedKey{csiKey(parameters, i > parametersEnd, final), i + 1};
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
    if (second == 'O') {
        if (bytes.size() == 2) {
            if (moreMayFollow) return std::nullopt;
            return refused(2);  // Alt-O
        }
        const std::uint8_t final = byteAt(bytes, 2);
        if (!isFinalByte(final)) return refused(2);
        return DecodedKey{cursorKey(final), 3};
    }
    if (!altAllowed) return DecodedKey{named(KeyName::Escape), 1};
    // Alt with a key: ESC and that key's bytes, refused as one key. An Alt
    // sequence is never itself Alt-prefixed again, so ESC ESC ESC is Alt-Esc
    // followed by Esc.
    const std::optional<DecodedKey> inner = decode(bytes.substr(1), moreMayFollow, false);
    if (!inner) return std::nullopt;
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
    pending_.erase(0, decoded->length);
    return decoded->key;
}

}  // namespace lifeexp
