// In-memory stand-ins for the platform: a display that keeps its own cell grid
// and a log of what it was told, and a key source that plays a script.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/Display.h"
#include "console/Key.h"

namespace lifeexp::testing {

// Keeps the 24 rows as the display was told to show them, independently of
// the row model's own cells, and the cursor as the calls move it; a call that
// breaks the contract's account of the cursor (a cell written away from it,
// an advance from another row) fails the test.
class FakeDisplay final : public Display {
public:
    explicit FakeDisplay(int width = 80)
        : width_(width), grid_(kTextRows, std::string(static_cast<std::size_t>(width), ' ')) {}

    int width() const override { return width_; }
    void clear() override {
        grid_.assign(kTextRows, std::string(static_cast<std::size_t>(width_), ' '));
        cursor_ = {1, 0};
        events.push_back("clear");
    }
    void writeCell(int row, int column, std::uint8_t code) override {
        if (row < 1 || row > kTextRows || column < 0 || column >= width_) {
            ADD_FAILURE() << "cell outside the text area: " << row << "," << column;
            return;
        }
        if (row != cursor_.row || column != cursor_.column) {
            ADD_FAILURE() << "cell " << row << "," << column << " written with the cursor at "
                          << cursor_.row << "," << cursor_.column;
        }
        grid_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)] =
            static_cast<char>(code);
        transcript.push_back(static_cast<char>(code));
        cursor_ = {row, column + 1};
    }
    void advanceLine(int row) override {
        if (row != cursor_.row) {
            ADD_FAILURE() << "advance from row " << row << " with the cursor on " << cursor_.row;
        }
        if (row == kTextRows) {
            grid_.erase(grid_.begin());
            grid_.emplace_back(static_cast<std::size_t>(width_), ' ');
            ++scrolls;
        }
        cursor_ = {row == kTextRows ? kTextRows : row + 1, 0};
        transcript.push_back('\n');
    }
    void moveCursor(int row, int column) override {
        if (row < 1 || row > kTextRows || column < 0 || column >= width_) {
            ADD_FAILURE() << "cursor moved outside the text area: " << row << "," << column;
        }
        cursor_ = {row, column};
    }
    void bell() override { ++bells; }
    void refusalTone() override { ++tones; }
    void beginEntry(int row, int column) override {
        events.push_back("begin " + std::to_string(row) + "," + std::to_string(column));
    }
    void endEntry() override { events.push_back("end"); }
    void awaitKey(CursorShape shape) override {
        awaits.push_back({cursor_.row, cursor_.column, shape});
    }
    void keyArrived() override {}
    void finish() override { events.push_back("finish"); }

    // Rows 1 to the last one that holds anything, each without trailing blanks.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const std::string& row : grid_)
            out.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
        while (!out.empty() && out.back().empty()) out.pop_back();
        return out;
    }
    // The whole row, trailing blanks included.
    const std::string& row(int r) const { return grid_[static_cast<std::size_t>(r - 1)]; }

    struct Await {
        int row;
        int column;
        CursorShape shape;
        friend bool operator==(const Await&, const Await&) = default;
    };

    // Every cell written, in order, with "\n" for each line advance: the exact
    // stream of output as long as no line entry moves back over its cells.
    std::string transcript;
    std::vector<std::string> events;
    std::vector<Await> awaits;
    int bells = 0;
    int tones = 0;
    int scrolls = 0;

private:
    struct Position {
        int row;
        int column;
    };

    int width_;
    std::vector<std::string> grid_;
    Position cursor_{1, 0};
};

// Plays keys written as text: ordinary characters are typed as themselves,
// <Name> is a key of the editor, <Char:N> types the character of code N.
// Once the script is used up every key is EndOfInput.
class ScriptedKeys final : public KeySource {
public:
    explicit ScriptedKeys(std::string_view script) : keys_(parse(script)) {}
    Key nextKey() override {
        if (next_ == keys_.size()) return {KeyName::EndOfInput, 0};
        return keys_[next_++];
    }
    bool usedUp() const { return next_ == keys_.size(); }

    static std::vector<Key> parse(std::string_view script) {
        struct Named {
            std::string_view name;
            KeyName key;
        };
        static constexpr Named kNames[] = {
            {"Enter", KeyName::Enter},     {"BS", KeyName::Backspace},
            {"Del", KeyName::Delete},      {"Left", KeyName::Left},
            {"Right", KeyName::Right},     {"End", KeyName::End},
            {"CtrlEnd", KeyName::CtrlEnd}, {"Esc", KeyName::Escape},
            {"Ins", KeyName::Insert},      {"Tab", KeyName::Tab},
            {"Break", KeyName::Break},     {"Refused", KeyName::Refused},
            {"EOI", KeyName::EndOfInput},
        };
        std::vector<Key> keys;
        for (std::size_t i = 0; i < script.size(); ++i) {
            if (script[i] != '<') {
                keys.push_back({KeyName::Character, static_cast<std::uint8_t>(script[i])});
                continue;
            }
            const std::size_t close = script.find('>', i);
            const std::string_view token = script.substr(i + 1, close - i - 1);
            i = close;
            if (token.starts_with("Char:")) {
                keys.push_back({KeyName::Character, static_cast<std::uint8_t>(
                                                        std::stoi(std::string(token.substr(5))))});
                continue;
            }
            bool found = false;
            for (const Named& n : kNames) {
                if (n.name == token) {
                    keys.push_back({n.key, 0});
                    found = true;
                }
            }
            if (!found) ADD_FAILURE() << "unknown key <" << token << ">";
        }
        return keys;
    }

private:
    std::vector<Key> keys_;
    std::size_t next_ = 0;
};

}  // namespace lifeexp::testing
