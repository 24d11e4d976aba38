// The shape of a UTF-8 sequence, for the two key decoders that read one (the
// terminal's and the stream's).
#pragma once

#include <cstdint>

namespace lifeexp {

// What a lead byte says about the sequence it starts. Every byte after the
// lead lies in 80..BF, except that the second byte's range narrows for four
// leads, which rules out overlong forms (E0, F0), surrogates (ED) and code
// points above U+10FFFF (F4).
struct Utf8Lead {
    int length = 0;     // 2 to 4; 0 when the byte starts no multi-byte sequence
    char32_t bits = 0;  // the code point's bits that the lead byte carries
    std::uint8_t secondLow = 0x80;
    std::uint8_t secondHigh = 0xBF;
};

constexpr Utf8Lead utf8Lead(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {2, char32_t(lead & 0x1F)};
    if (lead >= 0xE0 && lead <= 0xEF) {
        return {3, char32_t(lead & 0x0F), std::uint8_t(lead == 0xE0 ? 0xA0 : 0x80),
                std::uint8_t(lead == 0xED ? 0x9F : 0xBF)};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return {4, char32_t(lead & 0x07), std::uint8_t(lead == 0xF0 ? 0x90 : 0x80),
                std::uint8_t(lead == 0xF4 ? 0x8F : 0xBF)};
    }
    return {};  // ASCII, a continuation byte, the overlong leads C0 and C1, or F5 up
}

// Whether `byte` may stand at `index` (1 to length − 1) of the sequence.
constexpr bool utf8Continues(const Utf8Lead& lead, int index, std::uint8_t byte) {
    if (index == 1) return byte >= lead.secondLow && byte <= lead.secondHigh;
    return byte >= 0x80 && byte <= 0xBF;
}

// The code point so far with one more continuation byte.
constexpr char32_t utf8Extend(char32_t codePoint, std::uint8_t byte) {
    return (codePoint << 6) | (byte & 0x3F);
}

}  // namespace lifeexp
