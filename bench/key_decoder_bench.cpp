// Every key of a burst held at once, taken one by one: the page hands over a
// paste as one piece, however long. The time a key should not grow with the
// burst; Google Benchmark fits the growth of the whole (expected: O(N)).
//   - typed: N digits, as a paste of them;
//   - inside a sequence: ESC [ 1 and then N control bytes, each a key of its
//     own taken from inside the unfinished sequence.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "platform/TerminalKeyDecoder.h"

namespace {

using lifeexp::TerminalKeyDecoder;

void takeEveryKey(benchmark::State& state, const std::string& burst) {
    for (auto _ : state) {
        TerminalKeyDecoder decoder;
        decoder.append(burst);
        std::size_t keys = 0;
        while (decoder.next(false)) ++keys;
        benchmark::DoNotOptimize(keys);
    }
    state.SetComplexityN(state.range(0));
}

void BM_TypedBurst(benchmark::State& state) {
    takeEveryKey(state, std::string(static_cast<std::size_t>(state.range(0)), '4'));
}

void BM_ControlBytesInsideASequence(benchmark::State& state) {
    takeEveryKey(state, "\x1b[1" + std::string(static_cast<std::size_t>(state.range(0)), '\x01'));
}

}  // namespace

BENCHMARK(BM_TypedBurst)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity();
BENCHMARK(BM_ControlBytesInsideASequence)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity();

BENCHMARK_MAIN();
