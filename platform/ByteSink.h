// Where a display's bytes go: a file descriptor (the tests and fuzzers have
// one that records them).
#pragma once

#include <string_view>

namespace lifeexp {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all of `bytes` or throws OutputFailure.
    virtual void write(std::string_view bytes) = 0;
};

// Writes to a file descriptor, across partial writes and EINTR. Any other
// error is OutputFailure{errno} (EPIPE once the reader has gone, when SIGPIPE
// is ignored).
class FdSink final : public ByteSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    void write(std::string_view bytes) override;

private:
    int fd_;
};

}  // namespace lifeexp
