#include "platform/Interrupt.h"

#include <csignal>

#include "platform/WakePipe.h"

namespace lifeexp {

volatile std::sig_atomic_t detail::interruptNoted = 0;

namespace {

WakePipe wakeUp;

extern "C" void noteInterrupt(int) {
    detail::interruptNoted = 1;
    wakeUp.wake();
}

}  // namespace

bool installInterruptHandler() {
    // An interrupt ignored by whoever started the program (a background job
    // of a non-interactive shell) stays ignored.
    return wakeUp.open() && (isIgnored(SIGINT) || installNoteHandler(SIGINT, noteInterrupt));
}

bool takeInterrupt() {
    // Drain first, then look at the flag: a signal between the two leaves a
    // stale byte (a spurious wake-up later), never a lost interrupt.
    wakeUp.drain();
    if (detail::interruptNoted == 0) return false;
    detail::interruptNoted = 0;
    return true;
}

int interruptFd() { return wakeUp.readEnd(); }

}  // namespace lifeexp
