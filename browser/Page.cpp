/*
 * Carries calls from C++ to the page's JavaScript and input back. Text crosses as an address and a
 * byte count, which the JavaScript side uses to reach the program's memory through HEAPU8. Input
 * takes two calls, the size and then the copy, so that the C++ side can own the buffer. Waiting
 * for input is the one call that suspends the program.
 */
#include "browser/Page.h"

#include <emscripten.h>

#include <cstddef>

// Each function hands over to page.js; the names there say the same.
EM_JS(void, lifeexp_show_version, (const char* text, int length),
      { Module.page.showVersion(new TextDecoder().decode(HEAPU8.subarray(text, text + length))); });
EM_JS(int, lifeexp_columns_that_fit, (), { return Module.page.columnsThatFit(); });
EM_JS(void, lifeexp_open_terminal, (int width), { Module.page.openTerminal(width); });
EM_JS(void, lifeexp_write, (const char* bytes, int length), {
    // A copy: the terminal parses later, and the program's memory moves on.
    Module.page.write(HEAPU8.slice(bytes, bytes + length));
});
EM_JS(int, lifeexp_input_size, (), { return Module.page.inputSize(); });
EM_JS(void, lifeexp_take_input, (char* buffer), { HEAPU8.set(Module.page.takeInput(), buffer); });
EM_ASYNC_JS(void, lifeexp_await_input, (), { await Module.page.awaitInput(); });
EM_JS(void, lifeexp_run_ended, (), { Module.page.runEnded(); });

namespace lifeexp::page {

void showVersion(std::string_view version) {
    lifeexp_show_version(version.data(), static_cast<int>(version.size()));
}

int columnsThatFit() { return lifeexp_columns_that_fit(); }

void openTerminal(int width) { lifeexp_open_terminal(width); }

void write(std::string_view bytes) { lifeexp_write(bytes.data(), static_cast<int>(bytes.size())); }

std::string takeInput() {
    // Neither call awaits, so no page event can run between taking the size and filling the
    // buffer; the copy itself checks no length against the string.
    std::string piece(static_cast<std::size_t>(lifeexp_input_size()), '\0');
    if (!piece.empty()) lifeexp_take_input(piece.data());
    return piece;
}

void awaitInput() { lifeexp_await_input(); }

void runEnded() { lifeexp_run_ended(); }

}  // namespace lifeexp::page
