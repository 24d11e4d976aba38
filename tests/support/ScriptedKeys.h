// The key source of the tests and fuzzers: it plays a list of keys, or keys
// written as text: ordinary characters are typed as themselves, <Name> is a
// key of the editor (the names of kNames in ScriptedKeys.cpp), <Char:N> types
// the character of code N. Once the keys are used up every key is EndOfInput.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "console/Key.h"

namespace lifeexp::testing {

class ScriptedKeys final : public KeySource {
public:
    explicit ScriptedKeys(std::string_view script) : keys_(parse(script)) {}
    explicit ScriptedKeys(std::vector<Key> keys) : keys_(std::move(keys)) {}

    Key nextKey() override;
    bool usedUp() const { return next_ == keys_.size(); }
    // How many keys were taken, the end of input after them not counted.
    std::size_t taken() const { return next_; }

    // The keys of a script; an unknown <Name> throws std::invalid_argument.
    static std::vector<Key> parse(std::string_view script);

private:
    std::vector<Key> keys_;
    std::size_t next_ = 0;
};

}  // namespace lifeexp::testing
