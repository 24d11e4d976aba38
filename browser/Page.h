// What the program asks of the page around it (page.js, Module.page): the
// terminal to open, the bytes to show in it, the input typed into it, the
// tones, the run's transcript and what the page says beside the terminal.
// Each call goes straight to the page's JavaScript.
#pragma once

#include <cstddef>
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

// Input is taken piece by piece, a piece being the bytes the terminal sent
// for one key, a paste, or what an on-screen keyboard entered at once; a
// long piece (a paste of megabytes) in slices, so that the program's memory
// holds no more of it than a terminal's reads would.
struct InputSlice {
    std::string bytes;         // empty when there is no input
    bool pieceGoesOn = false;  // whether more of the same piece follows
};

// The next bytes of the oldest piece of input not yet taken, at most `most`.
InputSlice takeInput(std::size_t most);

// Suspends the program until there is input.
void awaitInput();

// Suspends the program for a turn of the page's event loop, so that the page
// draws and takes clicks and keys meanwhile.
void letPageRun();

// The speaker's two sounds; the page plays them one after another.
enum class Tone { Bell, Refusal };
void sound(Tone tone);

// More of the run's transcript: the bytes --transcript would write.
void addTranscript(std::string_view bytes);

// The part of the questionnaire being asked: 0 before the first heading,
// then 1 to 4 with the heading's title ("HEREDITY").
void showPart(int part, std::string_view title);

// The run has ended: how (the report's name for it: "estimate",
// "under-20", "break", "stop"), the final estimate as printed ("72.3") or
// empty, and for a stop the message it printed ("Overflow in line 2140").
void runEnded(std::string_view ending, std::string_view estimate, std::string_view stop);

}  // namespace lifeexp::page

namespace lifeexp {

// The terminal display's bytes, to the page's terminal.
class PageSink final : public ByteSink {
public:
    void write(std::string_view bytes) override { page::write(bytes); }
};

// The transcript's bytes, to the page, which keeps them for saving and printing.
class PageTranscriptSink final : public ByteSink {
public:
    void write(std::string_view bytes) override { page::addTranscript(bytes); }
};

}  // namespace lifeexp
