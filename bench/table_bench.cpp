// Loading the base table: the run's load (the block built by the compiler,
// the 102 values read from it), beside the block encoded at run time and then
// read, and beside parseNumber alone on the 102 items, which shows what the
// reader adds to the reading of the numbers. Compare the times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/ParseNumber.h"
#include "console/TableReader.h"
#include "questionnaire/BaseTable.h"
#include "support/SplitText.h"

namespace {

using namespace lifeexp;

void BM_LoadBaseTable(benchmark::State& state) {
    for (auto _ : state) {
        BaseTable table = loadBaseTable();
        benchmark::DoNotOptimize(table);
    }
}

void BM_EncodeAndReadBaseTable(benchmark::State& state) {
    for (auto _ : state) {
        const std::vector<std::uint8_t> block =
            encodeDataLines(kBaseTableLines, kFirstBaseTableLine);
        TableReader reader(block);
        BaseTable table;
        for (Real& value : table) value = reader.nextTableValue();
        benchmark::DoNotOptimize(table);
    }
}

// The texts between the commas; each begins with a blank, which the reader
// passes before it reads the number.
std::vector<std::string_view> tableItems() {
    std::vector<std::string_view> items;
    for (std::string_view line : kBaseTableLines) {
        for (std::string_view item : testing::splitAt(line, ',')) items.push_back(item);
    }
    return items;
}

void BM_ParseTableItems(benchmark::State& state) {
    const std::vector<std::string_view> items = tableItems();
    for (auto _ : state) {
        for (std::string_view item : items) {
            ParsedNumber number = parseNumber(item, 1);
            benchmark::DoNotOptimize(number);
        }
    }
}

BENCHMARK(BM_LoadBaseTable);
BENCHMARK(BM_EncodeAndReadBaseTable);
BENCHMARK(BM_ParseTableItems);

}  // namespace

BENCHMARK_MAIN();
