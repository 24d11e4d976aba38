// Random output through the row model, as the questionnaire and the line
// entry's echo write it, for the tests that compare what a display is told
// (or shows) against a reference: the row model's own test and the stream
// display's.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <span>
#include <string>

#include "real/Real.h"

namespace lifeexp::testing {

// Texts where the paths part: glyphs that end just before, at or just after
// the last column (`room` cells are left on a row of `width`), control codes
// among them, codes above 127.
inline std::string randomText(std::mt19937& random, int room, int width) {
    std::size_t length = 0;
    switch (random() % 4) {
        case 0:
            length = static_cast<std::size_t>(std::max(0, room - 1));
            break;
        case 1:
            length = static_cast<std::size_t>(room);
            break;
        case 2:
            length = static_cast<std::size_t>(room + 1);
            break;
        default:
            length = random() % static_cast<std::size_t>(2 * width + 2);
            break;
    }
    static const std::uint8_t kRare[] = {9, 10, 13, 7, 1, 27, 0, 127, 128, 130, 196, 255};
    std::string text(length, ' ');
    for (char& c : text) {
        const auto pick = random() % 16;
        c = static_cast<char>(pick == 0 ? kRare[random() % std::size(kRare)] : 32 + random() % 95);
    }
    return text;
}

// One random step of output, the same on `first` and each of `rest` (the
// row model, or a model of it with the same operations): a text written or printed, a
// number, a tab, a new line, a character, a run of glyphs or one glyph.
// Returns what it did, for a failure's message.
template <class First, class... Rest>
std::string randomOutputStep(std::mt19937& random, First& first, Rest&... rest) {
    static const Real kNumbers[] = {real(72),      real(-1),
                                    Real(),        real(0.5),
                                    real(1234567), Real::fromBytes({0xCD, 0xCC, 0x0B, 0x87})};
    const int width = first.width();
    const int room = width - first.column();
    const auto each = [&](auto operation) {
        operation(first);
        (operation(rest), ...);
    };
    switch (random() % 8) {
        case 0: {
            const std::string text = randomText(random, room, width);
            each([&](auto& screen) { screen.writeText(text); });
            return "writeText \"" + text + "\"";
        }
        case 1: {
            const std::string text = randomText(random, room, width);
            each([&](auto& screen) { screen.printText(text); });
            return "printText \"" + text + "\"";
        }
        case 2: {
            const Real value = kNumbers[random() % std::size(kNumbers)];
            each([&](auto& screen) { screen.printNumber(value); });
            return "printNumber";
        }
        case 3: {
            const int n = static_cast<int>(random() % static_cast<unsigned>(2 * width + 10)) - 5;
            each([&](auto& screen) { screen.printTab(n); });
            return "printTab " + std::to_string(n);
        }
        case 4:
            each([&](auto& screen) { screen.printNewLine(); });
            return "printNewLine";
        case 5: {
            const auto code = static_cast<std::uint8_t>(random() % 256);
            each([&](auto& screen) { screen.writeChar(code); });
            return "writeChar " + std::to_string(code);
        }
        case 6: {
            const std::string text = randomText(random, room, width);
            const std::span<const std::uint8_t> codes(
                reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
            each([&](auto& screen) { screen.putGlyphs(codes); });
            return "putGlyphs of " + std::to_string(text.size());
        }
        default: {
            const auto code = static_cast<std::uint8_t>(random() % 256);
            each([&](auto& screen) { screen.putGlyph(code); });
            return "putGlyph " + std::to_string(code);
        }
    }
}

}  // namespace lifeexp::testing
