// A display that keeps the rows as text, for checking printed lines, and a key
// source that has no keys (nothing here asks a question).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/Display.h"
#include "console/Key.h"

namespace lifeexp::testing {

class RowsDisplay final : public Display {
public:
    int width() const override { return 80; }
    void clear() override { rows_.assign(1, std::string()); }
    void writeCell(int, int column, std::uint8_t code) override {
        std::string& row = rows_.back();
        if (row.size() <= static_cast<std::size_t>(column)) row.resize(column + 1, ' ');
        row[column] = static_cast<char>(code);
    }
    void advanceLine(int) override { rows_.emplace_back(); }
    void moveCursor(int, int) override {}
    void bell() override {}
    void refusalTone() override {}
    void beginEntry(int, int) override {}
    void endEntry() override {}
    void awaitKey(CursorShape) override {}
    void keyArrived() override {}
    void finish() override {}

    // Every row so far; the last one is the open row.
    const std::vector<std::string>& rows() const { return rows_; }

private:
    std::vector<std::string> rows_{std::string()};
};

class NoKeys final : public KeySource {
public:
    Key nextKey() override { return Key{KeyName::EndOfInput, 0}; }
};

}  // namespace lifeexp::testing
