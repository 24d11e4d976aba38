// The control sequences the terminal display sends (ECMA-48, DEC and xterm).
#pragma once

#include <string_view>

namespace lifeexp {

inline constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
// DECSCUSR: 3 a blinking underline, 1 a blinking block, 0 the terminal's own.
inline constexpr std::string_view kUnderlineCursor = "\x1b[3 q";
inline constexpr std::string_view kBlockCursor = "\x1b[1 q";
inline constexpr std::string_view kNormalCursor = "\x1b[0 q\x1b[?25h";
inline constexpr std::string_view kLineAdvance = "\r\n";
inline constexpr char kBell = '\a';

}  // namespace lifeexp
