// Random key streams through the line editor, each entry played twice: with
// every key one by one, and with the characters next in line also handed out
// as runs, at most as many as are at hand before the next boundary of a chunk
// of keys (as the end of a read bounds a stream's), the chunk's size chosen by
// the bits above bit 0 of the entry's first byte (0: the whole input at hand).
// Both must leave the same line and rows, write the same cells and line
// advances in the same order, sound the same tones, scroll as often, leave the
// cursor on the same cell and take the same keys; and each key wait of the
// runs must show the cursor where the wait before the same key did one by
// one. What must hold after each key, either way, is line_entry_fuzz's to
// check.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "LineEntryInput.h"
#include "console/Key.h"
#include "console/LineEntry.h"
#include "stop/RunStop.h"
#include "support/FakeDisplay.h"

namespace {

using namespace lifeexp;
using testing::FakeDisplay;

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// What an entry left behind.
struct Outcome {
    bool entered = false;  // a line, not the break
    std::string line;
    std::string transcript;  // every cell and line advance, in order
    std::vector<std::string> rows;
    int tones = 0;
    int scrolls = 0;
    int row = 0;
    int column = 0;
    std::size_t used = 0;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// The keys, with the key wait before each, kept one by one (the wait before
// key i at waits[i]), or compared in runs with those kept one by one.
class WaitedKeys final : public fuzzing::InputKeys {
public:
    WaitedKeys(std::span<const std::uint8_t> bytes, std::size_t chunk, const FakeDisplay& display,
               std::vector<FakeDisplay::Await>& waits)
        : InputKeys(bytes, chunk), display_(display), waits_(waits) {}

    Key nextKey() override {
        const FakeDisplay::Await& wait = display_.awaits.back();
        if (!takesRuns()) {
            waits_.push_back(wait);
        } else {
            require(used() < waits_.size() && waits_[used()] == wait,
                    "the cursor waits for a key where it waits for it one by one");
        }
        return InputKeys::nextKey();
    }

private:
    const FakeDisplay& display_;
    std::vector<FakeDisplay::Await>& waits_;
};

// One entry on a fresh screen, its keys one by one (chunk 0; their waits kept
// in `waits`), or also in runs (their waits compared with `waits`).
Outcome runOneEntry(const std::uint8_t* data, std::size_t size, std::size_t chunk,
                    std::vector<FakeDisplay::Await>& waits) {
    fuzzing::EntryScreen fresh(data);
    FakeDisplay& display = fresh.display;
    const std::span<const std::uint8_t> keyBytes(data + fuzzing::kEntryHeader,
                                                 size - fuzzing::kEntryHeader);
    WaitedKeys keys(keyBytes, chunk, display, waits);
    LineEntry entry(fresh.screen, keys);
    Outcome out;
    out.entered = true;
    try {
        out.line = entry.read();
    } catch (const BreakStop&) {
        out.entered = false;
    }
    out.transcript = std::move(display.transcript);
    for (int row = 1; row <= kTextRows; ++row) out.rows.push_back(display.row(row));
    out.tones = display.tones;
    out.scrolls = display.scrolls;
    out.row = fresh.screen.row();
    out.column = fresh.screen.column();
    out.used = fuzzing::kEntryHeader + keys.used();
    return out;
}

// The entry one by one and in runs; returns how many bytes it used.
std::size_t runBothWays(const std::uint8_t* data, std::size_t size) {
    if (size < fuzzing::kEntryHeader) return size;
    const std::size_t chunk = data[0] >> 1 == 0 ? size : data[0] >> 1;
    std::vector<FakeDisplay::Await> waits;
    const Outcome oneByOne = runOneEntry(data, size, 0, waits);
    require(runOneEntry(data, size, chunk, waits) == oneByOne,
            "characters in runs enter what they enter one by one");
    return oneByOne.used;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t used = 0;
    while (used < size) used += runBothWays(data + used, size - used);
    return 0;
}
