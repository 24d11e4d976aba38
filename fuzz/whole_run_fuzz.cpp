// Whole runs of the questionnaire with the fuzz bytes as standard input,
// decoded as the stream platform decodes them, and the screen written as a
// stream into memory. Every run must end (the keys run out, and then every
// key wait is the end of input), start with the opening screen and end in one of the four ways a
// run can end: the final estimate, the under-20 end, a run-time stop naming a line that can
// overflow, or *Break*. The same run recorded shows the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "frame/Frame.h"
#include "platform/StreamDisplay.h"
#include "platform/StreamKeyDecoder.h"
#include "questionnaire/OverflowLines.h"
#include "questionnaire/Questionnaire.h"
#include "support/RecordingSink.h"
#include "support/ScriptedKeys.h"

namespace {

using namespace lifeexp;

[[noreturn]] void fail(const char* what, const std::string& output) {
    std::fprintf(stderr, "whole_run_fuzz: %s\n--- output ---\n%s--- end ---\n", what,
                 output.c_str());
    std::abort();
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

const std::string kRule(60, '-');

// The final lines: the estimate between two rules, three blank lines and the
// blank line of the end.
bool endsWithFinalEstimate(std::string_view output) {
    const std::string tail = kRule + "\n\n\n\n\n";
    if (!endsWith(output, tail)) return false;
    const std::string_view before = output.substr(0, output.size() - tail.size());
    const std::size_t lineStart = before.rfind("\n", before.size() - 2);
    if (lineStart == std::string_view::npos) return false;
    const std::string_view estimateLine = before.substr(lineStart + 1);
    return estimateLine.starts_with("      YOUR LIFE EXPECTANCY IS") &&
           endsWith(estimateLine, " YEARS\n") && endsWith(before.substr(0, lineStart), kRule);
}

// "Overflow in line N" and a blank line, on a fresh row, for one of the lines
// that can overflow.
bool endsWithOverflowStop(std::string_view output) {
    if (!endsWith(output, "\n\n")) return false;
    const std::string_view body = output.substr(0, output.size() - 2);
    const std::size_t lineStart = body.rfind('\n');
    if (lineStart == std::string_view::npos) return false;
    const std::string_view message = body.substr(lineStart + 1);
    return std::any_of(kLinesThatCanOverflow.begin(), kLinesThatCanOverflow.end(), [&](int line) {
        return message == "Overflow in line " + std::to_string(line);
    });
}

// The screen of a whole run with `keys`, filling `record` when given.
std::string screenOf(const std::vector<Key>& keys, RunRecord* record) {
    testing::ScriptedKeys keySource(keys);
    testing::RecordingSink sink;
    StreamDisplay display(sink);
    {
        Console console(display, keySource);
        Questionnaire questionnaire(record);
        runProgram(console, questionnaire);
    }
    return sink.text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StreamKeyDecoder decoder;
    std::vector<Key> keys;
    for (std::size_t i = 0; i < size; ++i) decoder.decode(data[i], keys);
    decoder.finish(keys);

    const std::string output = screenOf(keys, nullptr);
    RunRecord record;
    if (screenOf(keys, &record) != output) fail("the recorded run shows other bytes", output);

    const std::string opening =
        "\n\n" + kRule + "\nThis program determines your life expectancy.\n";
    if (!output.starts_with(opening)) fail("the opening screen is missing", output);

    const bool underTwenty = endsWith(output, "\nSorry, you must be at least 20.\n\n");
    const bool broken = endsWith(output, "\n*Break*\n");
    if (!(endsWithFinalEstimate(output) || underTwenty || broken || endsWithOverflowStop(output))) {
        fail("the run ends in none of the known ways", output);
    }
    return 0;
}
