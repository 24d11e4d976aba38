// What the signal handlers share: they only note a signal and wake the key
// wait through a pipe; the main flow does the real work.
#pragma once

namespace lifeexp {

// A non-blocking, close-on-exec pipe whose read end a key wait polls next to
// its input. A handler writes one byte to it; the reader drains it.
class WakePipe {
public:
    // Creates the pipe once (later calls do nothing). Its ends are kept above
    // the standard descriptors, so a program started with one of them closed
    // never has the pipe take its place. False, with errno set, on failure.
    bool open();

    // Async-signal-safe. When the pipe is full a wake-up is already pending.
    void wake() const;

    // Reads whatever is in the pipe.
    void drain() const;

    // The end to poll for POLLIN; -1 before open().
    int readEnd() const { return readEnd_; }

private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
};

// Installs `handler` for `signal` without SA_RESTART, so that a blocked read
// or poll returns EINTR. False on failure.
bool installNoteHandler(int signal, void (*handler)(int));

// Whether `signal` is ignored now (SIG_IGN).
bool isIgnored(int signal);

}  // namespace lifeexp
