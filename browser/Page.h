// What the program asks of the page around it (page.js, Module.page): the
// terminal to open, the bytes to show in it, the input typed into it, and
// the end of the run. Each call goes straight to the page's JavaScript.
#pragma once

#include <string>
#include <string_view>

#include "platform/ByteSink.h"

namespace lifeexp::page {

// Shows the program's version on the page, beside the terminal.
void showVersion(std::string_view version);

// How many columns of the terminal's font fit across the page.
int columnsThatFit();

// Opens the page's terminal `width` columns wide, 24 rows high.
void openTerminal(int width);

// Shows the bytes in the terminal, as a terminal shows what it receives.
void write(std::string_view bytes);

// The oldest piece of input not yet taken, whole: the bytes the terminal
// sent for one key, a paste, or what an on-screen keyboard entered at once.
// Empty when there is none.
std::string takeInput();

// Suspends the program until there is input.
void awaitInput();

// The run has ended: the page says so and offers a new one.
void runEnded();

}  // namespace lifeexp::page

namespace lifeexp {

// The terminal display's bytes, to the page's terminal.
class PageSink final : public ByteSink {
public:
    void write(std::string_view bytes) override { page::write(bytes); }
};

}  // namespace lifeexp
