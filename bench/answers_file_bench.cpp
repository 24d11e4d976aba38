// A run typed from an answers file (--answers) against the same run typed
// from a stream of bytes, as the refused answers to one question grow: N
// lines "140=x" (each refused, the question asked again) and the same N
// lines "x" on a pipe. The file's run must grow as the pipe's does, in
// proportion to N (the complexity Google Benchmark fits is printed).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "cli/AnswerKeys.h"
#include "cli/AnswersFile.h"
#include "cli/ObservedRun.h"
#include "console/Console.h"
#include "frame/Frame.h"
#include "platform/ByteSink.h"
#include "platform/StreamDisplay.h"
#include "platform/StreamKeyDecoder.h"
#include "support/ScriptedKeys.h"

namespace {

using namespace lifeexp;

class Nowhere final : public ByteSink {
public:
    void write(std::string_view) override {}
};

void runWith(KeySource& keys, ObservedRun& run) {
    Nowhere nowhere;
    StreamDisplay display(nowhere);
    Console console(display, keys);
    runProgram(console, run);
}

void fromAnswersFile(benchmark::State& state) {
    const std::vector<AnswerLine> answers(static_cast<std::size_t>(state.range(0)),
                                          AnswerLine{0, 140, "x"});
    for (auto _ : state) {
        ObservedRun run({});
        AnswerKeys keys(answers, run.record());
        runWith(keys, run);
        benchmark::DoNotOptimize(run.record().questions.size());
    }
    state.SetComplexityN(state.range(0));
}

void fromStream(benchmark::State& state) {
    std::vector<Key> keys;
    StreamKeyDecoder decoder;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        decoder.decode('x', keys);
        decoder.decode('\n', keys);
    }
    for (auto _ : state) {
        ObservedRun run({});
        testing::ScriptedKeys source(keys);
        runWith(source, run);
        benchmark::DoNotOptimize(run.record().questions.size());
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(fromAnswersFile)->RangeMultiplier(4)->Range(256, 65536)->Complexity();
BENCHMARK(fromStream)->RangeMultiplier(4)->Range(256, 65536)->Complexity();

BENCHMARK_MAIN();
