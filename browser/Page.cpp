#include "browser/Page.h"

#include <emscripten.h>

// Each function hands over to page.js; the names there say the same.
EM_JS(int, lifeexp_columns_that_fit, (), { return Module.page.columnsThatFit(); });
EM_JS(void, lifeexp_open_terminal, (int width), { Module.page.openTerminal(width); });
EM_JS(void, lifeexp_write, (const char* bytes, int length), {
    // A copy: the terminal parses later, and the program's memory moves on.
    Module.page.write(HEAPU8.slice(bytes, bytes + length));
});
EM_JS(int, lifeexp_take_input, (char* buffer, int capacity),
      { return Module.page.takeInput(HEAPU8.subarray(buffer, buffer + capacity)); });
EM_ASYNC_JS(int, lifeexp_await_input, (int timeoutMs),
            { return (await Module.page.awaitInput(timeoutMs)) ? 1 : 0; });
EM_JS(void, lifeexp_run_ended, (), { Module.page.runEnded(); });

namespace lifeexp::page {

int columnsThatFit() { return lifeexp_columns_that_fit(); }

void openTerminal(int width) { lifeexp_open_terminal(width); }

void write(std::string_view bytes) { lifeexp_write(bytes.data(), static_cast<int>(bytes.size())); }

int takeInput(char* buffer, int capacity) { return lifeexp_take_input(buffer, capacity); }

bool awaitInput(int timeoutMs) { return lifeexp_await_input(timeoutMs) != 0; }

void runEnded() { lifeexp_run_ended(); }

}  // namespace lifeexp::page
