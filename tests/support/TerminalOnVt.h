// The terminal display under test on a VT screen: every Display call goes to
// the row model (a FakeDisplay, which also checks that the calls keep the
// contract) and to a TerminalDisplay, and what the display sends goes to a
// VtScreen. The model's row r stands on the VT's row r − 1 + the model's
// scrolls − the VT's: a VT taller than the text area scrolls later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "console/Display.h"
#include "platform/TerminalDisplay.h"
#include "support/FakeDisplay.h"
#include "support/RecordingSink.h"
#include "support/VtScreen.h"

namespace lifeexp::testing {

class TerminalOnVt final : public Display {
public:
    // A row model of `width` columns on a VT of `vtColumns` × `vtRows`, at
    // least as large as the text area.
    TerminalOnVt(int width, int vtColumns, int vtRows);

    int width() const override { return model_.width(); }
    void clear() override;
    void writeCell(int row, int column, std::uint8_t code) override;
    void writeCells(int row, int column, std::span<const std::uint8_t> codes) override;
    void advanceLine(int row) override;
    void moveCursor(int row, int column) override;
    void bell() override;
    void refusalTone() override;
    void beginEntry(int row, int column) override;
    void endEntry() override;
    void awaitKey(CursorShape shape) override;
    void keyArrived() override;
    void finish() override;

    // The terminal resized to `vtColumns` at a key wait: a VT of that size,
    // cleared, takes the old one's place, and the display is told. Below 40
    // columns (and the row width) the VT shows each model row cut at its
    // edge, the cursor only where it falls within; at the row width or more,
    // the rows whole. (Between the two the display is not meant to keep the
    // cells true.)
    void resize(int vtColumns);

    // How the VT differs from the row model, empty when they agree: its
    // cells, and right after a key wait its cursor too (where the model has
    // it, no wrap pending, visible, in the wait's shape). Meaningful once all
    // output is sent: right after a key wait, and after finish().
    std::string difference() const;

    const FakeDisplay& model() const { return model_; }
    const VtScreen& vt() const { return vt_; }
    // Every byte sent so far.
    const std::string& sent() const { return sink_.text(); }

private:
    void feedTheVt();

    FakeDisplay model_;
    RecordingSink sink_;
    TerminalDisplay terminal_;
    VtScreen vt_;
    std::size_t fed_ = 0;         // the bytes of sent() the VT has had
    int scrollsBeforeTheVt_ = 0;  // the model's scrolls before the VT came
    bool cut_ = false;            // the VT is narrower than 40 columns
    std::optional<CursorShape> awaiting_;
};

}  // namespace lifeexp::testing
