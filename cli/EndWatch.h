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

    // The last key given was the end of the input.
    bool inputEnded() const { return inputEnded_; }

private:
    KeySource& keys_;
    bool inputEnded_ = false;
};

}  // namespace lifeexp
