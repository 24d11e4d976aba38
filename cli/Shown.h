// Text from outside (the command line, a file, what was typed) as it may be
// shown on standard error: a control character would act on the user's
// terminal, so each shows as "?"; so does each byte of text that is not
// UTF-8, which the terminal would show as it likes, and each character that
// would hide or reorder the text around it.
#pragma once

#include <string>
#include <string_view>

namespace lifeexp {

// UTF-8 characters as they are; control characters (C0, DEL, C1), the
// invisible format characters (zero-width, direction, line separators, the
// byte order mark) and the bytes of anything that is not a whole UTF-8
// character as "?".
std::string shownBytes(std::string_view bytes);

// The same between double quotes.
std::string quotedForTerminal(std::string_view bytes);

// The same, of at most the first `most` bytes (whole UTF-8 characters), with
// "..." after the closing quote when there is more.
std::string quotedBeginning(std::string_view bytes, std::size_t most);

// A line in the screen's character set (what was typed) in UTF-8, control
// codes as "?".
std::string shownScreenText(std::string_view codes);

// The same between double quotes.
std::string quotedScreenText(std::string_view codes);

}  // namespace lifeexp
