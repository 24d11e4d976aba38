// Where a display's bytes go: a file descriptor (the tests and fuzzers have
// one that records them).
#pragma once

#include <cstddef>
#include <memory>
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

// Bytes on their way to a sink, written in place: room(n) is where up to n
// more bytes go, and extend(end) keeps those written there up to `end`. It
// grows only when asked for more room than it has left, so that a display
// that flushes at a threshold below its capacity never reallocates.
class OutputBuffer {
public:
    // The bytes are left unset: only those written are ever read.
    explicit OutputBuffer(std::size_t capacity) : bytes_(new char[capacity]), capacity_(capacity) {}

    char* room(std::size_t size) {
        if (capacity_ - size_ < size) grow(size);
        return bytes_.get() + size_;
    }
    void extend(const char* end) { size_ = static_cast<std::size_t>(end - bytes_.get()); }
    // Whether `size` more bytes fit without growing; where they go then.
    bool fits(std::size_t size) const { return capacity_ - size_ >= size; }
    char* end() { return bytes_.get() + size_; }
    void push(char byte) {
        if (size_ == capacity_) {
            growAndPush(byte);
            return;
        }
        bytes_[size_++] = byte;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view view() const { return {bytes_.get(), size_}; }
    void clear() { size_ = 0; }  // the room is kept

private:
    void grow(std::size_t size);
    // push when full. Out of line, so that a push saves no registers.
    [[gnu::noinline]] void growAndPush(char byte);

    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_;
};

}  // namespace lifeexp
