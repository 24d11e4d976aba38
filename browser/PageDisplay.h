// The terminal display as the page shows it: every cell, move and key wait
// goes to the terminal display unchanged; the two sounds go to the page,
// which plays them as the speaker would (the terminal has only its bell);
// and at each key wait the page is told which part of the questionnaire is
// being asked, from the run's record, when that has changed.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "browser/Page.h"
#include "console/Display.h"
#include "questionnaire/RunRecord.h"

namespace lifeexp {

class PageDisplay final : public Display {
public:
    PageDisplay(Display& terminal, const RunRecord& record)
        : terminal_(terminal), record_(record) {}

    int width() const override { return terminal_.width(); }
    void clear() override { terminal_.clear(); }
    void writeCell(int row, int column, std::uint8_t code) override {
        terminal_.writeCell(row, column, code);
    }
    void writeCells(int row, int column, std::span<const std::uint8_t> codes) override {
        terminal_.writeCells(row, column, codes);
    }
    void advanceLine(int row) override { terminal_.advanceLine(row); }
    void moveCursor(int row, int column) override { terminal_.moveCursor(row, column); }
    void bell() override { page::sound(page::Tone::Bell); }
    void refusalTone() override { page::sound(page::Tone::Refusal); }
    void beginEntry(int row, int column) override { terminal_.beginEntry(row, column); }
    void endEntry() override { terminal_.endEntry(); }
    void awaitKey(CursorShape shape) override {
        terminal_.awaitKey(shape);
        const std::size_t part = record_.sections.size();
        if (part != partShown_) {
            page::showPart(static_cast<int>(part),
                           part == 0 ? "" : sectionTitle(record_.sections.back()));
            partShown_ = part;
        }
    }
    void keyArrived() override { terminal_.keyArrived(); }
    void finish() override { terminal_.finish(); }

private:
    static constexpr std::size_t kNoPart = static_cast<std::size_t>(-1);

    Display& terminal_;
    const RunRecord& record_;
    std::size_t partShown_ = kNoPart;
};

}  // namespace lifeexp
