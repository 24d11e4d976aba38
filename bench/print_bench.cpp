// The print path from the row model through the stream display to the output
// buffer, as a scripted run drives it: one-character items (the rules are 600
// of them), a line of text, a number and its blank, and the output part of a
// refused answer (the prompt with its "? ", five typed characters echoed
// inside a line entry, "?Redo from start", the scrolls). The bytes go to a
// sink that keeps none of them. Compare the items/s. For instructions per
// item, run one of them under callgrind, counting inside it alone, and
// divide by its calls:
//   valgrind --tool=callgrind --toggle-collect='*BM_OneCharacterItem*'
//       build/bench/print_bench --benchmark_filter=OneCharacter (one line)
#include <benchmark/benchmark.h>

#include <string_view>

#include "console/Screen.h"
#include "platform/ByteSink.h"
#include "platform/StreamDisplay.h"
#include "real/Real.h"

namespace {

using namespace lifeexp;

class DiscardingSink final : public ByteSink {
public:
    void write(std::string_view bytes) override { benchmark::DoNotOptimize(bytes.data()); }
};

struct Stream {
    Stream() { screen.clear(); }
    DiscardingSink sink;
    StreamDisplay display{sink};
    Screen screen{display};
};

void BM_OneCharacterItem(benchmark::State& state) {
    Stream s;
    for (auto _ : state) s.screen.printText("-");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneCharacterItem);

void BM_LineOfText(benchmark::State& state) {
    Stream s;
    for (auto _ : state) {
        s.screen.printText("scientific evidence available today.  While scientists still");
        s.screen.printNewLine();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineOfText);

void BM_Number(benchmark::State& state) {
    Stream s;
    const Real value = Real::fromBytes({0xCD, 0xCC, 0x0B, 0x87});  // 69.9
    for (auto _ : state) s.screen.printNumber(value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Number);

// What the console and the line entry ask of the row model and the display
// for one refusal of "forty" (the keys themselves aside), its characters
// typed ahead and so entered as one run.
void BM_RefusalOutput(benchmark::State& state) {
    Stream s;
    constexpr std::string_view kTyped = "forty";
    const auto* typed = reinterpret_cast<const std::uint8_t*>(kTyped.data());
    for (auto _ : state) {
        s.screen.writeText("What is your age in years? ");  // the prompt and its mark, one text
        s.display.beginEntry(s.screen.row(), s.screen.column());
        s.display.awaitKey(CursorShape::Underline);
        s.display.keyArrived();
        s.screen.putGlyphs({typed, kTyped.size()});
        s.display.awaitKey(CursorShape::Underline);
        s.display.keyArrived();
        s.display.endEntry();
        s.screen.printNewLine();
        s.screen.writeText("?Redo from start");
        s.screen.printNewLine();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RefusalOutput);

}  // namespace

BENCHMARK_MAIN();
