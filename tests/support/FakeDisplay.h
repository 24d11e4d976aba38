// The display of the tests and fuzzers: it keeps the 24 rows as it was told
// to show them, independently of the row model's own cells, a log of what it
// was told, and the cursor as the calls move it. A call that breaks the
// contract's account of the cursor (a cell written away from it, an advance
// from another row, a position outside the text area) or a run said to be
// printable ASCII that is not throws
// std::logic_error, which fails a test and stops a fuzzer.
#pragma once

#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/Display.h"

namespace lifeexp::testing {

class FakeDisplay final : public Display {
public:
    struct Position {
        int row;
        int column;
        friend bool operator==(const Position&, const Position&) = default;
    };
    struct Await {
        int row;
        int column;
        CursorShape shape;
        friend bool operator==(const Await&, const Await&) = default;
    };
    // Cells as positions counted along the rows, (row − 1) × width + column:
    // the first and the last of some; first > last while there are none.
    struct Span {
        int first = INT_MAX;
        int last = -1;
    };

    explicit FakeDisplay(int width = 80);

    int width() const override { return width_; }
    void clear() override;
    void writeCell(int row, int column, std::uint8_t code) override;
    void advanceLine(int row) override;
    void moveCursor(int row, int column) override;
    void bell() override { ++bells; }
    void refusalTone() override { ++tones; }
    void beginEntry(int row, int column) override;
    void endEntry() override { events.push_back("end"); }
    void awaitKey(CursorShape shape) override;
    void keyArrived() override {}
    void finish() override { events.push_back("finish"); }

    // Rows 1 to the last one that holds anything, each without trailing blanks.
    std::vector<std::string> rows() const;
    // The whole row, trailing blanks included.
    const std::string& row(int r) const;
    Position cursor() const { return cursor_; }

    // Every cell written, in order, with "\n" for each line advance: the exact
    // stream of output as long as no line entry moves back over its cells.
    std::string transcript;
    std::vector<std::string> events;
    std::vector<Await> awaits;
    int bells = 0;
    int tones = 0;
    int scrolls = 0;
    // The cells written since it was last reset.
    Span written;

private:
    void requireInside(int row, int column, const char* what) const;

    int width_;
    std::vector<std::string> grid_;
    Position cursor_{1, 0};
};

}  // namespace lifeexp::testing
