// A display that shows nothing: the screen of a run that no one sees
// (--quiet, and each respondent of --batch). The run goes on exactly as on
// any other display; only its rows go nowhere.
#pragma once

#include "console/Display.h"

namespace lifeexp {

class NoDisplay final : public Display {
public:
    explicit NoDisplay(int width) : width_(width) {}

    int width() const override { return width_; }
    void clear() override {}
    void writeCell(int, int, std::uint8_t) override {}
    void advanceLine(int) override {}
    void moveCursor(int, int) override {}
    void bell() override {}
    void refusalTone() override {}
    void beginEntry(int, int) override {}
    void endEntry() override {}
    void awaitKey(CursorShape) override {}
    void keyArrived() override {}
    void finish() override {}

private:
    const int width_;
};

}  // namespace lifeexp
