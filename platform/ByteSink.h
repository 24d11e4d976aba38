// Where the stream display's bytes go: a file descriptor, or a string in tests
// and fuzzers.
#pragma once

#include <string>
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

// Collects everything written.
class StringSink final : public ByteSink {
public:
    void write(std::string_view bytes) override { text_.append(bytes); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace lifeexp
