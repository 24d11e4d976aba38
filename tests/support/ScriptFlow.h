// The flow of the tests: runs a body given as a function, which may set the
// line number that a stop names (it starts at `line`).
#pragma once

#include <functional>
#include <utility>

#include "frame/Frame.h"

namespace lifeexp::testing {

class ScriptFlow final : public Flow {
public:
    using Body = std::function<void(Console&, int& line)>;

    explicit ScriptFlow(Body body, int line = 0) : body_(std::move(body)), line_(line) {}
    void run(Console& console) override { body_(console, line_); }
    int currentLine() const override { return line_; }

private:
    Body body_;
    int line_;
};

}  // namespace lifeexp::testing
