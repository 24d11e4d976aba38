// Real arithmetic next to hardware float on the same operands: each loop runs
// over arrays of random operand pairs of the sizes the questionnaire works
// with (tenths to a few thousand), one operation per element.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "real/Real.h"

namespace {

constexpr std::size_t kPairs = 1024;

struct Operands {
    std::vector<lifeexp::Real> realA, realB;
    std::vector<float> floatA, floatB;
};

// Values with a few decimal digits, so that sums and quotients round.
const Operands& operands() {
    static const Operands o = [] {
        Operands r;
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> digits(1, 99999);
        std::uniform_int_distribution<int> scale(0, 3);
        const float scales[] = {0.5f, 0.25f, 8.0f, 0.125f};
        for (std::size_t i = 0; i < kPairs; ++i) {
            const float a = float(digits(rng)) * scales[scale(rng)];
            const float b = float(digits(rng)) * scales[scale(rng)];
            r.floatA.push_back(a);
            r.floatB.push_back(b);
            r.realA.push_back(lifeexp::real(a));
            r.realB.push_back(lifeexp::real(b));
        }
        return r;
    }();
    return o;
}

template <typename T, typename Op>
void run(benchmark::State& state, const std::vector<T>& a, const std::vector<T>& b, Op op) {
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPairs; ++i) {
            T r = op(a[i], b[i]);
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_RealAdd(benchmark::State& s) {
    run(s, operands().realA, operands().realB, [](auto x, auto y) { return x + y; });
}
void BM_FloatAdd(benchmark::State& s) {
    run(s, operands().floatA, operands().floatB, [](auto x, auto y) { return x + y; });
}
void BM_RealMultiply(benchmark::State& s) {
    run(s, operands().realA, operands().realB, [](auto x, auto y) { return x * y; });
}
void BM_FloatMultiply(benchmark::State& s) {
    run(s, operands().floatA, operands().floatB, [](auto x, auto y) { return x * y; });
}
void BM_RealDivide(benchmark::State& s) {
    run(s, operands().realA, operands().realB, [](auto x, auto y) { return x / y; });
}
void BM_FloatDivide(benchmark::State& s) {
    run(s, operands().floatA, operands().floatB, [](auto x, auto y) { return x / y; });
}

BENCHMARK(BM_RealAdd);
BENCHMARK(BM_FloatAdd);
BENCHMARK(BM_RealMultiply);
BENCHMARK(BM_FloatMultiply);
BENCHMARK(BM_RealDivide);
BENCHMARK(BM_FloatDivide);

}  // namespace

BENCHMARK_MAIN();
