"""The built program on a pseudo-terminal of its own, for the scripts that
look at the bytes the terminal is sent and at its settings: the program is
the session leader, with the terminal as its controlling terminal, so that
it gets the terminal's signals as a job in the foreground does."""

import fcntl
import os
import resource
import select
import signal
import struct
import subprocess
import termios

import scripted
from terminal import wait_for


def stty(fd):
    """The terminal's settings as `stty -g` writes them."""
    return subprocess.run(["stty", "-g"], stdin=fd, check=True, capture_output=True,
                          text=True).stdout.strip()


class PtyRun:
    """The program with `arguments` on a pseudo-terminal of `columns`
    columns, in the environment `env`; `ignored` signals are ignored when it
    starts, as a shell may leave them. Everything the terminal was sent is
    kept in `output`, its settings before the run in `before`."""

    def __init__(self, test, columns=80, ignored=(), env=None, arguments=(),
                 stderr=subprocess.DEVNULL):
        self.master, self.follower = os.openpty()
        fcntl.ioctl(self.follower, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
        self.before = stty(self.follower)
        self.output = b""

        def start():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            for sig in ignored:
                signal.signal(sig, signal.SIG_IGN)

        self.process = subprocess.Popen([scripted.PROGRAM, *arguments], stdin=self.follower,
                                        stdout=self.follower, stderr=stderr,
                                        preexec_fn=start, env=env)
        test.addCleanup(self.close)

    def close(self):
        """Kills the program by its id if it is still running."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for fd in (self.master, self.follower):
            try:
                os.close(fd)
            except OSError:
                pass

    def read_some(self, timeout=0.02):
        if select.select([self.master], [], [], timeout)[0]:
            try:
                self.output += os.read(self.master, 65536)
            except OSError:  # EIO: the program has closed the terminal
                pass

    def read_until(self, what, probe):
        """Reads until `probe` holds for everything read."""
        def step():
            self.read_some()
            return probe(self.output)
        wait_for(what, step)

    def type(self, keys, reply):
        """Types `keys` and waits for exactly `reply`."""
        start = len(self.output)
        os.write(self.master, keys)
        self.read_until(f"the reply to {keys!r}", lambda out: out[start:] == reply)

    def status(self):
        """How the program ended, as a shell shows it (128 + a signal)."""
        def ended():
            self.read_some(0)
            return self.process.poll() is not None
        wait_for("the program's end", ended)
        # And what it wrote last.
        while True:
            before = len(self.output)
            self.read_some(0.05)
            if len(self.output) == before:
                break
        code = self.process.returncode
        return 128 - code if code < 0 else code
