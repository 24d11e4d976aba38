// What every step of the questionnaire works with: the console it prints and
// asks through, and the shared state. Each step first names its line number
// with at(), so that a run-time stop arising in it reports that line.
#pragma once

#include <string>
#include <string_view>

#include "console/Console.h"
#include "questionnaire/State.h"

namespace lifeexp {

struct Script {
    Console& console;
    State& state;

    void at(int line) { state.line = line; }

    // An empty line when called at the start of a line.
    void blankLine() { console.printNewLine(); }

    void textLine(std::string_view text) {
        console.printText(text);
        console.printNewLine();
    }

    std::string askText(std::string_view prompt) { return console.askText(prompt); }
    Real askNumber(std::string_view prompt) { return console.askNumber(prompt); }
};

}  // namespace lifeexp
