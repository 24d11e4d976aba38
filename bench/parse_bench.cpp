// parseNumber next to strtof and std::from_chars(float) on the same answer
// texts: ages, years, counts and tenths as people type them.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/ParseNumber.h"

namespace {

const std::vector<std::string>& answers() {
    static const std::vector<std::string> texts = {
        "42", "69.9", "35", "3", "0",    "1.5",  "72.5", "120", "-3.5", "20",
        "8",  "45.5", "2",  "7", "10.5", "2000", "65",   ".5",  "33",   "180",
    };
    return texts;
}

void BM_ParseNumber(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& t : answers()) {
            lifeexp::ParsedNumber r = lifeexp::parseNumber(t, 0);
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * answers().size());
}

void BM_Strtof(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& t : answers()) {
            char* end = nullptr;
            float r = std::strtof(t.c_str(), &end);
            benchmark::DoNotOptimize(r);
            benchmark::DoNotOptimize(end);
        }
    }
    state.SetItemsProcessed(state.iterations() * answers().size());
}

void BM_FromChars(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& t : answers()) {
            float r = 0;
            auto result = std::from_chars(t.data(), t.data() + t.size(), r);
            benchmark::DoNotOptimize(r);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * answers().size());
}

BENCHMARK(BM_ParseNumber);
BENCHMARK(BM_Strtof);
BENCHMARK(BM_FromChars);

}  // namespace

BENCHMARK_MAIN();
