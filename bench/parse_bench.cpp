// parseNumber next to strtof and std::from_chars(float) on the same answer
// texts: ages, years, counts and tenths as people type them; and parseNumber
// alone on texts of more digits than 24 bits hold, which take the long form.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/ParseNumber.h"

namespace {

// The vector is built once, on the first call, and kept until exit, so the three benchmarks that
// call this read the same strings.
const std::vector<std::string>& answers() {
    static const std::vector<std::string> texts = {
        "42", "69.9", "35", "3", "0",    "1.5",  "72.5", "120", "-3.5", "20",
        "8",  "45.5", "2",  "7", "10.5", "2000", "65",   ".5",  "33",   "180",
    };
    return texts;
}

// Here the digits count, not the size of the value: 0.000123456789 has the digits 123456789, above
// 2^24 = 16777216, and 33554435 is 2^25 + 3, which takes 26 bits.
const std::vector<std::string>& longTexts() {
    static const std::vector<std::string> texts = {
        "3.14159265358979",
        "1924145417327476752",
        "123456789012",
        "6.02214076E23",
        "2.718281828459045",
        "0.000123456789",
        "299792458",
        "1.7014117331926442990E38",
        "12345678901234567890",
        "9.87654321E-20",
        "6.62607015E-34",
        "1.602176634E-19",
        "602214076E15",
        "0.1234567890123456789",
        "72057606922829823",
        "4.4408920985006E-16",
        "29387358770557188E-55",
        "100000000000",
        "1.1754943508222875E-38",
        "33554435",
    };
    return texts;
}

// The caller fetches the list before the timed loop starts, so both parseNumber benchmarks time
// the same loop and differ only in their texts.
void parseAll(benchmark::State& state, const std::vector<std::string>& texts) {
    for (auto _ : state) {
        for (const std::string& t : texts) {
            // The 0 is the index where reading starts; these texts have no leading blank to pass.
            lifeexp::ParsedNumber r = lifeexp::parseNumber(t, 0);
            benchmark::DoNotOptimize(r);
        }
    }
    // One iteration reads the whole list, so an item is one text: 20 per iteration with either
    // list.
    state.SetItemsProcessed(state.iterations() * texts.size());
}

void BM_ParseNumber(benchmark::State& state) { parseAll(state, answers()); }
void BM_ParseNumberLongForm(benchmark::State& state) { parseAll(state, longTexts()); }

void BM_Strtof(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& t : answers()) {
            // strtof reports through end where it stopped; keeping that as well as the value holds
            // it to the full result parseNumber gives.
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
            // from_chars leaves r untouched when it fails, so r needs a value before DoNotOptimize
            // reads it.
            float r = 0;
            auto result = std::from_chars(t.data(), t.data() + t.size(), r);
            benchmark::DoNotOptimize(r);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * answers().size());
}

BENCHMARK(BM_ParseNumber);
BENCHMARK(BM_ParseNumberLongForm);
BENCHMARK(BM_Strtof);
BENCHMARK(BM_FromChars);

}  // namespace

BENCHMARK_MAIN();
