// Real arithmetic next to hardware float on the same operands, in throughput
// and in latency. The throughput loops run over arrays of random operand pairs
// of the sizes the questionnaire works with (tenths to a few thousand), one
// independent operation per element. The chains make each operation wait for
// the one before, as the questionnaire's running estimate does: a sum of
// terms of either sign, and products and quotients of factors near 1 that
// come in pairs (f, then about 1 / f), so that the value stays near its start.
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
            r.realA.push_back(lifeexp::roundToReal(a).value);  // exact: floats in range
            r.realB.push_back(lifeexp::roundToReal(b).value);
        }
        return r;
    }();
    return o;
}

struct ChainOperands {
    std::vector<lifeexp::Real> realTerms, realFactors;
    std::vector<float> floatTerms, floatFactors;
};

const ChainOperands& chainOperands() {
    static const ChainOperands o = [] {
        ChainOperands r;
        std::mt19937 rng(11);
        std::uniform_int_distribution<int> sixtyFourths(1, 63);
        for (std::size_t i = 0; i < kPairs; ++i) {
            const float term = i % 2 == 0 ? operands().floatA[i] : -operands().floatB[i];
            const float factor =
                i % 2 == 0 ? 1.0f + float(sixtyFourths(rng)) / 64.0f : 1.0f / r.floatFactors.back();
            r.floatTerms.push_back(term);
            r.floatFactors.push_back(factor);
            r.realTerms.push_back(lifeexp::roundToReal(term).value);  // exact: floats in range
            r.realFactors.push_back(lifeexp::roundToReal(factor).value);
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

template <typename T, typename Op>
void chain(benchmark::State& state, T first, const std::vector<T>& b, Op op) {
    for (auto _ : state) {
        T x = first;
        for (std::size_t i = 0; i < kPairs; ++i) x = op(x, b[i]);
        benchmark::DoNotOptimize(x);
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

void BM_RealAddChain(benchmark::State& s) {
    chain(s, lifeexp::real(70), chainOperands().realTerms, [](auto x, auto y) { return x + y; });
}
void BM_FloatAddChain(benchmark::State& s) {
    chain(s, 70.0f, chainOperands().floatTerms, [](auto x, auto y) { return x + y; });
}
void BM_RealMultiplyChain(benchmark::State& s) {
    chain(s, lifeexp::real(70), chainOperands().realFactors, [](auto x, auto y) { return x * y; });
}
void BM_FloatMultiplyChain(benchmark::State& s) {
    chain(s, 70.0f, chainOperands().floatFactors, [](auto x, auto y) { return x * y; });
}
void BM_RealDivideChain(benchmark::State& s) {
    chain(s, lifeexp::real(70), chainOperands().realFactors, [](auto x, auto y) { return x / y; });
}
void BM_FloatDivideChain(benchmark::State& s) {
    chain(s, 70.0f, chainOperands().floatFactors, [](auto x, auto y) { return x / y; });
}

BENCHMARK(BM_RealAdd);
BENCHMARK(BM_FloatAdd);
BENCHMARK(BM_RealMultiply);
BENCHMARK(BM_FloatMultiply);
BENCHMARK(BM_RealDivide);
BENCHMARK(BM_FloatDivide);
BENCHMARK(BM_RealAddChain);
BENCHMARK(BM_FloatAddChain);
BENCHMARK(BM_RealMultiplyChain);
BENCHMARK(BM_FloatMultiplyChain);
BENCHMARK(BM_RealDivideChain);
BENCHMARK(BM_FloatDivideChain);

}  // namespace

BENCHMARK_MAIN();
