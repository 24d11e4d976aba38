// The byte sink of the tests and fuzzers: it keeps every write apart, so that
// a test can count the flushes as well as read the bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ByteSink.h"

namespace lifeexp::testing {

class RecordingSink final : public ByteSink {
public:
    void write(std::string_view bytes) override {
        writes.emplace_back(bytes);
        text_.append(bytes);
    }
    // Everything written, in order.
    const std::string& text() const { return text_; }

    std::vector<std::string> writes;

private:
    std::string text_;
};

}  // namespace lifeexp::testing
