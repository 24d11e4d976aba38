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

// What an entry returned, and how many of the input's bytes it used.
struct Outcome {
    bool entered = false;  // a line, not the break
    std::string line;
    std::size_t used = 0;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Whether two entries left the same on their screens: the cells and line
// advances written, in order, the rows, the tones, the scrolls and the cursor.
bool sameShown(const fuzzing::EntryScreen& one, const fuzzing::EntryScreen& other) {
    const FakeDisplay& a = one.display;
    const FakeDisplay& b = other.display;
    if (a.transcript != b.transcript || a.tones != b.tones || a.scrolls != b.scrolls) return false;
    for (int row = 1; row <= kTextRows; ++row) {
        if (a.row(row) != b.row(row)) return false;
    }
    return one.screen.row() == other.screen.row() && one.screen.column() == other.screen.column();
}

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

// One entry on `fresh`, its keys one by one (chunk 0; their waits kept in
// `waits`), or also in runs (their waits compared with `waits`).
Outcome runOneEntry(const std::uint8_t* data, std::size_t size, std::size_t chunk,
                    fuzzing::EntryScreen& fresh, std::vector<FakeDisplay::Await>& waits) {
    const std::span<const std::uint8_t> keyBytes(data + fuzzing::kEntryHeader,
                                                 size - fuzzing::kEntryHeader);
    WaitedKeys keys(keyBytes, chunk, fresh.display, waits);
    LineEntry entry(fresh.screen, keys);
    Outcome out;
    out.entered = true;
    try {
        out.line = entry.read();
    } catch (const BreakStop&) {
        out.entered = false;
    }
    out.used = fuzzing::kEntryHeader + keys.used();
    return out;
}

// The entry one by one and in runs, each on a fresh screen; returns how many
// bytes it used.
std::size_t runBothWays(const std::uint8_t* data, std::size_t size) {
    if (size < fuzzing::kEntryHeader) return size;
    const std::size_t chunk = data[0] >> 1 == 0 ? size : data[0] >> 1;
    std::vector<FakeDisplay::Await> waits;
    fuzzing::EntryScreen oneByOne(data);
    fuzzing::EntryScreen inRuns(data);
    const Outcome fromOneByOne = runOneEntry(data, size, 0, oneByOne, waits);
    const Outcome fromRuns = runOneEntry(data, size, chunk, inRuns, waits);
    require(fromRuns == fromOneByOne && sameShown(inRuns, oneByOne),
            "characters in runs enter what they enter one by one");
    return fromOneByOne.used;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t used = 0;
    while (used < size) used += runBothWays(data + used, size - used);
    return 0;
}
