#!/usr/bin/env python3
"""How long a terminating signal takes to end the program on a terminal: at a
key wait, and while its output is blocked by a terminal that stopped reading,
side by side.

    bench/end_by_signal.py [PATH-TO-LIFEEXP] [ROUNDS]

Each round runs the program on a pseudo-terminal of its own twice: once it
waits for the age, once it has been sent refused answers until its writes
block (the terminal reads nothing). Then SIGTERM, and the time until the
program has ended (waitpid). The times are the median of ROUNDS rounds (20
unless given) with the middle half; the rounds interleave the two cases, so
that the machine's load falls on both alike.
"""

import fcntl
import os
import select
import signal
import statistics
import struct
import subprocess
import sys
import termios
import time

OPENING_END = b"years? \x1b[3 q\x1b[?25h"


def start(program):
    master, follower = os.openpty()
    fcntl.ioctl(follower, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))

    def session():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    process = subprocess.Popen([program], stdin=follower, stdout=follower,
                               stderr=subprocess.DEVNULL, preexec_fn=session)
    os.close(follower)
    output = b""
    deadline = time.monotonic() + 10
    while not output.endswith(OPENING_END):
        if time.monotonic() > deadline:
            sys.exit("the program did not reach its first key wait")
        if select.select([master], [], [], 0.05)[0]:
            output += os.read(master, 65536)
    return process, master


def block_output(master):
    """Refused answers, none of whose output is read, until input is refused too."""
    os.set_blocking(master, False)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        try:
            os.write(master, b"x\r" * 512)
        except BlockingIOError:
            time.sleep(0.2)
            return
    sys.exit("the output did not block")


def time_to_end(process):
    started = time.monotonic()
    process.send_signal(signal.SIGTERM)
    process.wait(timeout=10)
    elapsed = time.monotonic() - started
    if process.returncode != -signal.SIGTERM:
        sys.exit(f"ended with {process.returncode}, not by SIGTERM")
    return elapsed * 1000


def one(program, blocked):
    process, master = start(program)
    try:
        if blocked:
            block_output(master)
        return time_to_end(process)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        os.close(master)


def spread(times):
    q1, median, q3 = statistics.quantiles(times, n=4)
    return f"{median:7.1f} ms  ({q1:.1f} to {q3:.1f})"


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/lifeexp")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    waiting, blocked = [], []
    for round_ in range(rounds):
        order = [False, True] if round_ % 2 == 0 else [True, False]
        for is_blocked in order:
            (blocked if is_blocked else waiting).append(one(program, is_blocked))
    print(f"SIGTERM to exit, median of {rounds} rounds (middle half):")
    print(f"  at a key wait         {spread(waiting)}")
    print(f"  with output blocked   {spread(blocked)}")


if __name__ == "__main__":
    main()
