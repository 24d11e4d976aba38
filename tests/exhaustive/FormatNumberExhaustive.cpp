// formatNumber against the exact model for every one of the 2^32 patterns of
// the 4-byte model, on all cores. Prints one summary and exits with status 1
// when any text is not accepted.
//
// From 2^−9 up to below 2^28 only the exact scaling's text is accepted. Outside
// that range the text of the scaling with 10^k held to 32 significant bits
// (support/FormattingModel.h, power32Scaled) is accepted too; this implementation
// scales exactly everywhere, so the summary also counts the texts that only
// the alternative accepts, expected to be none.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/FormatNumber.h"
#include "real/Real.h"
#include "support/FormattingModel.h"

namespace {

using lifeexp::Real;
using lifeexp::reference::Scaling;

constexpr std::uint64_t kPatterns = std::uint64_t(1) << 32;
constexpr std::uint64_t kChunk = std::uint64_t(1) << 16;
constexpr std::size_t kShown = 10;

struct Mismatch {
    std::uint32_t pattern;
    std::string got;
    std::string exact;
};

struct Totals {
    std::atomic<std::uint64_t> checked{0};
    std::atomic<std::uint64_t> unaccepted{0};
    std::atomic<std::uint64_t> onlyByAlternative{0};
    std::mutex shownLock;
    std::vector<Mismatch> shown;
};

std::array<std::uint8_t, 4> bytesOf(std::uint32_t pattern) {
    return {std::uint8_t(pattern), std::uint8_t(pattern >> 8), std::uint8_t(pattern >> 16),
            std::uint8_t(pattern >> 24)};
}

void checkChunk(std::uint64_t first, Totals& totals) {
    std::uint64_t unaccepted = 0;
    std::uint64_t onlyByAlternative = 0;
    for (std::uint64_t p = first; p < first + kChunk; ++p) {
        const auto bytes = bytesOf(static_cast<std::uint32_t>(p));
        const std::string got(lifeexp::formatNumber(Real::fromBytes(bytes)).view());
        const std::string exact = lifeexp::reference::format(bytes);
        if (got == exact) continue;
        if (!lifeexp::reference::inExactRange(bytes) &&
            got == lifeexp::reference::format(bytes, Scaling::Power32)) {
            ++onlyByAlternative;
            continue;
        }
        ++unaccepted;
        const std::lock_guard<std::mutex> hold(totals.shownLock);
        if (totals.shown.size() < kShown) {
            totals.shown.push_back({static_cast<std::uint32_t>(p), got, exact});
        }
    }
    totals.checked += kChunk;
    totals.unaccepted += unaccepted;
    totals.onlyByAlternative += onlyByAlternative;
}

}  // namespace

int main() {
    const auto start = std::chrono::steady_clock::now();
    lifeexp::reference::tables();  // built once, before the threads share it

    Totals totals;
    std::atomic<std::uint64_t> nextChunk{0};
    const unsigned threadCount = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < threadCount; ++t) {
        threads.emplace_back([&] {
            for (std::uint64_t first; (first = nextChunk.fetch_add(kChunk)) < kPatterns;) {
                checkChunk(first, totals);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("formatNumber, all 4-byte patterns: %llu checked on %u threads in %.1f s\n",
                static_cast<unsigned long long>(totals.checked.load()), threadCount, seconds);
    std::printf("not accepted: %llu\n", static_cast<unsigned long long>(totals.unaccepted.load()));
    std::printf("accepted only by the 32-bit power scaling: %llu\n",
                static_cast<unsigned long long>(totals.onlyByAlternative.load()));
    for (const Mismatch& m : totals.shown) {
        const auto b = bytesOf(m.pattern);
        std::printf("  bytes %02X %02X %02X %02X: got \"%s\", exact \"%s\"\n", b[0], b[1], b[2],
                    b[3], m.got.c_str(), m.exact.c_str());
    }
    const bool passed = totals.checked == kPatterns && totals.unaccepted == 0;
    return passed ? 0 : 1;
}
