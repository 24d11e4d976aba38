#include "platform/Interrupt.h"

#include <csignal>

#include "platform/WakePipe.h"

namespace lifeexp {
namespace {

volatile std::sig_atomic_t interruptNoted = 0;
WakePipe wakeUp;

extern "C" void noteInterrupt(int) {
    interruptNoted = 1;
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
    if (interruptNoted == 0) return false;
    interruptNoted = 0;
    return true;
}

bool interruptPending() { return interruptNoted != 0; }

int interruptFd() { return wakeUp.readEnd(); }

}  // namespace lifeexp
