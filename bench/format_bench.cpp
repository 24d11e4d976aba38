// formatNumber against std::to_chars(float, general, 7), the like-for-like
// form (seven significant digits, fixed or exponent form), on the same values:
// running estimates from 69.9 to 90, typical answers, and a few very small and
// very large numbers. Beside them the shortest form of std::to_chars(float) and
// snprintf("%.7G"). Compare the items/s.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <vector>

#include "console/FormatNumber.h"
#include "real/Real.h"

namespace {

using lifeexp::Real;
using lifeexp::real;

std::vector<Real> realisticValues() {
    std::vector<Real> values;
    // Estimates as the questionnaire builds them: sums of Reals, so their
    // decimals carry the binary rounding (69.9 + 0.1 is not 70 exactly).
    const Real steps[] = {real(1),  real(2), real(0.5),
                          real(-1), real(3), real(static_cast<double>(0.1f))};
    Real estimate = Real::fromBytes({0xCD, 0xCC, 0x0B, 0x87});  // 69.9
    for (int i = 0; i < 400; ++i) {
        estimate = estimate + steps[i % 6];
        if (estimate > real(90)) estimate = estimate - real(20);
        values.push_back(estimate);
    }
    // Answers: whole ages, tenths, halves.
    for (int i = 0; i <= 100; ++i) values.push_back(Real::fromInteger(i));
    for (int i = 1; i <= 100; ++i) values.push_back(Real::fromInteger(i) / real(10));
    for (int i = -20; i <= 20; ++i) values.push_back(Real::fromInteger(i) / real(2));
    // Rare magnitudes, typed as answers.
    for (double x : {1e-10, 3e-10, 1.5e-20, 1e20, 7.5e30, 1.7e38, 1e-38, 12345678.0, 16777216.0}) {
        const Real typed = lifeexp::roundToReal(static_cast<float>(x)).value;  // exact
        values.push_back(typed);
        values.push_back(typed.negated());
    }
    return values;
}

const std::vector<Real>& values() {
    static const std::vector<Real> v = realisticValues();
    return v;
}

// The same values as floats (each Real here is one exactly), converted
// before the loops so that no form pays for a conversion.
const std::vector<float>& floatValues() {
    static const std::vector<float> v = [] {
        std::vector<float> floats;
        for (Real r : values()) floats.push_back(static_cast<float>(r.value()));
        return floats;
    }();
    return v;
}

void formatNumber(benchmark::State& state) {
    for (auto _ : state) {
        for (Real v : values()) {
            benchmark::DoNotOptimize(lifeexp::formatNumber(v));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values().size()));
}

void snprintfG7(benchmark::State& state) {
    char text[32];
    for (auto _ : state) {
        for (Real v : values()) {
            benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.7G", v.value()));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values().size()));
}

void toCharsGeneral7(benchmark::State& state) {
    char text[32];
    for (auto _ : state) {
        for (float v : floatValues()) {
            benchmark::DoNotOptimize(
                std::to_chars(text, text + sizeof text, v, std::chars_format::general, 7));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values().size()));
}

void toCharsShortest(benchmark::State& state) {
    char text[32];
    for (auto _ : state) {
        for (float v : floatValues()) {
            benchmark::DoNotOptimize(std::to_chars(text, text + sizeof text, v));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values().size()));
}

BENCHMARK(formatNumber);
BENCHMARK(toCharsGeneral7);
BENCHMARK(toCharsShortest);
BENCHMARK(snprintfG7);

}  // namespace

BENCHMARK_MAIN();
