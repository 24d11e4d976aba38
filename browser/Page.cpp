/*
 * Carries each request of the program over to the page's JavaScript and brings typed input back.
 * The functions at the end turn C++ arguments into plain numbers, an address and a byte count for
 * each text, and the EM_JS bodies above them find the bytes in the program's memory through
 * HEAPU8. Nothing is kept here between calls. Most calls return at once; the two waits suspend the
 * program until a promise of the page settles.
 */
#include "browser/Page.h"

#include <emscripten.h>

#include <algorithm>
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
// Copies in whatever the page returns, so the buffer must have room for `most` bytes.
EM_JS(void, lifeexp_take_input, (char* buffer, int most),
      { HEAPU8.set(Module.page.takeInput(most), buffer); });
// Asynchronous, since a plain call that waited would block the event loop that delivers the input.
EM_ASYNC_JS(void, lifeexp_await_input, (), { await Module.page.awaitInput(); });
EM_ASYNC_JS(void, lifeexp_let_page_run, (), { await Module.page.letPageRun(); });
EM_JS(void, lifeexp_sound, (int refusal), { Module.page.sound(refusal ? 'refusal' : 'bell'); });
// Copied, as a view would show whatever the program's memory holds later.
EM_JS(void, lifeexp_add_transcript, (const char* bytes, int length),
      { Module.page.addTranscript(HEAPU8.slice(bytes, bytes + length)); });
// A view is enough here: decoding makes a string of its own before the call returns.
EM_JS(void, lifeexp_show_part, (int part, const char* title, int length), {
    Module.page.showPart(part, new TextDecoder().decode(HEAPU8.subarray(title, title + length)));
});
EM_JS(void, lifeexp_run_ended,
      (const char* ending, int endingLength, const char* estimate, int estimateLength,
       const char* stop, int stopLength),
      {
          const decoder = new TextDecoder();
          Module.page.runEnded(decoder.decode(HEAPU8.subarray(ending, ending + endingLength)),
                               decoder.decode(HEAPU8.subarray(estimate, estimate + estimateLength)),
                               decoder.decode(HEAPU8.subarray(stop, stop + stopLength)));
      });

namespace lifeexp::page {

namespace {

// A string_view need not end in a NUL, so its length always travels with its address.
int size(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

void showVersion(std::string_view version) { lifeexp_show_version(version.data(), size(version)); }

int columnsThatFit() { return lifeexp_columns_that_fit(); }

void openTerminal(int width) { lifeexp_open_terminal(width); }

void write(std::string_view bytes) { lifeexp_write(bytes.data(), size(bytes)); }

InputSlice takeInput(std::size_t most) {
    // No suspension comes between asking the size and taking the bytes, so no event of the page
    // can change the input meanwhile.
    const auto held = static_cast<std::size_t>(lifeexp_input_size());
    // With 5000 bytes held and `most` 4096, the slice gets 4096 and pieceGoesOn is true; with 904
    // held it gets them all and the flag is false.
    InputSlice slice{std::string(std::min(held, most), '\0'), held > most};
    if (!slice.bytes.empty()) lifeexp_take_input(slice.bytes.data(), size(slice.bytes));
    return slice;
}

void awaitInput() { lifeexp_await_input(); }

void letPageRun() { lifeexp_let_page_run(); }

void sound(Tone tone) { lifeexp_sound(tone == Tone::Refusal ? 1 : 0); }

void addTranscript(std::string_view bytes) { lifeexp_add_transcript(bytes.data(), size(bytes)); }

void showPart(int part, std::string_view title) {
    lifeexp_show_part(part, title.data(), size(title));
}

void runEnded(std::string_view ending, std::string_view estimate, std::string_view stop) {
    lifeexp_run_ended(ending.data(), size(ending), estimate.data(), size(estimate), stop.data(),
                      size(stop));
}

}  // namespace lifeexp::page
