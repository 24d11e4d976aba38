// parseNumber on arbitrary bytes, against the exact model of the tests, and
// the table reader on arbitrary blocks.
//
// Input: the first byte picks the starting position; the rest is the text,
// and the whole input is also read as a block of data lines.
//
// Invariants: the reading ends within [position, end of text], never past a
// byte 0; value, overflow and end agree with the big-integer model (which
// decides overflow independently, from the exact value); the table reader
// stops with one of its three stops after at most one read per byte and never
// reads outside the block (AddressSanitizer watches the exact-sized input).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "console/ParseNumber.h"
#include "console/TableReader.h"
#include "stop/RunStop.h"
#include "support/ReadingModel.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void checkParse(std::string_view text, std::size_t position) {
    const std::size_t mark = text.find('\0', position);
    const std::size_t textEnd = mark == std::string_view::npos ? text.size() : mark;
    const lifeexp::ParsedNumber got = lifeexp::parseNumber(text, position);
    require(got.end >= position && got.end <= textEnd);
    const lifeexp::reference::Expected want = lifeexp::reference::read(text, position);
    require(got.overflow == want.reading.overflow);
    require(got.end == want.end);
    if (!got.overflow) require(got.value.value() == want.reading.value);
}

void checkTable(std::span<const std::uint8_t> block) {
    lifeexp::TableReader reader(block);
    for (std::size_t reads = 0;; ++reads) {
        require(reads <= block.size() + 1);  // every good read moves forward
        try {
            (void)reader.nextTableValue();
        } catch (const lifeexp::RunStop& stop) {
            require(stop.code == lifeexp::StopCode::OutOfData ||
                    stop.code == lifeexp::StopCode::SyntaxError ||
                    stop.code == lifeexp::StopCode::Overflow);
            return;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // An exact-sized copy, so that a read one byte past the text is caught.
    std::vector<char> copy(data + 1, data + size);
    const std::string_view text(copy.data(), copy.size());
    checkParse(text, data[0] % (text.size() + 1));
    checkTable({data, size});
    return 0;
}
