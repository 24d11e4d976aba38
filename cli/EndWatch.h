// A key source passed through, noting whether the input has ended: a break
// that follows is the end of the input, not the break key.
#pragma once

#include "console/Key.h"

namespace lifeexp {

class EndWatch final : public KeySource {
public:
    explicit EndWatch(KeySource& keys) : keys_(keys) {}

    Key nextKey() override {
        const Key key = keys_.nextKey();
        inputEnded_ = key.name == KeyName::EndOfInput;
        return key;
    }
    std::span<const std::uint8_t> takeCharacterRun(std::size_t most) override {
        const std::span<const std::uint8_t> run = keys_.takeCharacterRun(most);
        if (!run.empty()) inputEnded_ = false;
        return run;
    }

    // The last key given was the end of the input.
    bool inputEnded() const { return inputEnded_; }

private:
    KeySource& keys_;
    bool inputEnded_ = false;
};

}  // namespace lifeexp
