// --transcript: one row model shown on two displays, the run's own and a
// second one beside it (the stream display of a file), through the same
// Display calls. The second may fail without ending the run: its first
// failure is kept and it is shown nothing more.
#pragma once

#include <optional>

#include "console/Display.h"
#include "platform/OutputFailure.h"

namespace lifeexp {

class TeeDisplay final : public Display {
public:
    TeeDisplay(Display& first, Display& second) : first_(first), second_(second) {}

    int width() const override { return first_.width(); }
    void clear() override {
        both([](Display& d) { d.clear(); });
    }
    void writeCell(int row, int column, std::uint8_t code) override {
        both([&](Display& d) { d.writeCell(row, column, code); });
    }
    void advanceLine(int row) override {
        both([&](Display& d) { d.advanceLine(row); });
    }
    void moveCursor(int row, int column) override {
        both([&](Display& d) { d.moveCursor(row, column); });
    }
    void bell() override {
        both([](Display& d) { d.bell(); });
    }
    void refusalTone() override {
        both([](Display& d) { d.refusalTone(); });
    }
    void beginEntry(int row, int column) override {
        both([&](Display& d) { d.beginEntry(row, column); });
    }
    void endEntry() override {
        both([](Display& d) { d.endEntry(); });
    }
    void awaitKey(CursorShape shape) override {
        both([&](Display& d) { d.awaitKey(shape); });
    }
    void keyArrived() override {
        both([](Display& d) { d.keyArrived(); });
    }
    void finish() override {
        both([](Display& d) { d.finish(); });
    }

    // The error (errno) that stopped the second display, if one did.
    std::optional<int> secondFailure() const { return secondFailure_; }

private:
    template <typename Call>
    void both(Call call) {
        call(first_);
        if (secondFailure_) return;
        try {
            call(second_);
        } catch (const OutputFailure& failure) {
            secondFailure_ = failure.error;
        }
    }

    Display& first_;
    Display& second_;
    std::optional<int> secondFailure_;
};

}  // namespace lifeexp
