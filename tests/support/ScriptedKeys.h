// The key source of the tests and fuzzers: it plays a list of keys, or keys
// written as text: ordinary characters are typed as themselves, <Name> is a
// key of the editor (the names of kNames in ScriptedKeys.cpp), <Char:N> types
// the character of code N. Once the keys are used up every key is EndOfInput.
// The characters come one by one, or also in runs, as a stream's do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "console/Key.h"

namespace lifeexp::testing {

class ScriptedKeys final : public KeySource {
public:
    enum class Typing {
        OneByOne,  // every key from nextKey()
        InRuns,    // the characters next in line also as runs, all that are asked for
    };

    explicit ScriptedKeys(std::string_view script, Typing typing = Typing::OneByOne)
        : keys_(parse(script)), typing_(typing) {}
    explicit ScriptedKeys(std::vector<Key> keys, Typing typing = Typing::OneByOne)
        : keys_(std::move(keys)), typing_(typing) {}

    Key nextKey() override;
    std::span<const std::uint8_t> takeCharacterRun(std::size_t most) override;
    bool usedUp() const { return next_ == keys_.size(); }
    // How many keys were taken, the end of input after them not counted.
    std::size_t taken() const { return next_; }
    // How many of them were taken in runs.
    std::size_t takenInRuns() const { return takenInRuns_; }

    // The keys of a script; an unknown <Name> throws std::invalid_argument.
    static std::vector<Key> parse(std::string_view script);

private:
    std::vector<Key> keys_;
    Typing typing_;
    std::size_t next_ = 0;
    std::size_t takenInRuns_ = 0;
    std::vector<std::uint8_t> run_;  // the codes of the last run
};

}  // namespace lifeexp::testing
