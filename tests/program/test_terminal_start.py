#!/usr/bin/env python3
"""lifeexp on a terminal whose settings it cannot set at start-up.

A job in an orphaned background process group of a pseudo-terminal may read
the terminal's settings but not change them: tcsetattr fails with EIO. The
program must then end with one line on standard error and status 1, leaving
the terminal's settings as they were.

Usage: test_terminal_start.py PATH-TO-LIFEEXP
"""

import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time
import unittest

import scripted

PROGRAM = None
TIMEOUT = 10.0


def run_in_orphaned_group(directory):
    """In the session leader of the pseudo-terminal (its group in the
    foreground): a job in a group of its own whose parent then leaves, so that
    no member of the group has a parent in the session. The job runs the
    program on the terminal, standard error to a file, and writes the exit
    status to a file."""
    leader_of_job = os.fork()
    if leader_of_job == 0:
        os.setpgid(0, 0)
        parent = os.getpid()
        if os.fork() == 0:
            deadline = time.monotonic() + TIMEOUT
            while os.getppid() == parent:  # the group is orphaned once its parent is gone
                if time.monotonic() > deadline:
                    os._exit(1)
                time.sleep(0.01)
            with open(os.path.join(directory, "stderr"), "wb") as stderr:
                program = subprocess.Popen([PROGRAM], stderr=stderr)
                with open(os.path.join(directory, "pid"), "w") as f:
                    f.write(str(program.pid))
                status = program.wait()
            with open(os.path.join(directory, "status.tmp"), "w") as f:
                f.write(str(status))
            os.rename(os.path.join(directory, "status.tmp"), os.path.join(directory, "status"))
        os._exit(0)
    os.waitpid(leader_of_job, 0)
    # The session and its foreground group stay until the job is done.
    status_file = os.path.join(directory, "status")
    deadline = time.monotonic() + TIMEOUT
    while not os.path.exists(status_file) and time.monotonic() < deadline:
        time.sleep(0.01)
    os._exit(0)


def kill_if_running(directory):
    """Ends the program by its id when a failed case left it running (no
    status written yet: the job has not reaped it, so the id is still its)."""
    if os.path.exists(os.path.join(directory, "status")):
        return
    try:
        with open(os.path.join(directory, "pid")) as f:
            os.kill(int(f.read()), signal.SIGKILL)
    except (FileNotFoundError, ValueError, ProcessLookupError):
        pass


class TerminalStart(unittest.TestCase):
    def test_settings_that_cannot_be_set_end_with_one_line_and_status_1(self):
        directory = tempfile.mkdtemp(prefix="lifeexp-start-")
        self.addCleanup(shutil.rmtree, directory, True)
        leader, fd = pty.fork()
        if leader == 0:
            try:
                run_in_orphaned_group(directory)
            finally:
                os._exit(1)
        self.addCleanup(os.close, fd)
        self.addCleanup(kill_if_running, directory)
        settings = termios.tcgetattr(fd)
        output = b""
        deadline = time.monotonic() + TIMEOUT
        while not os.path.exists(os.path.join(directory, "status")):
            self.assertLess(time.monotonic(), deadline, "the program did not end")
            if select.select([fd], [], [], 0.05)[0]:
                try:
                    output += os.read(fd, 4096)
                except OSError:
                    break
        os.waitpid(leader, 0)
        with open(os.path.join(directory, "status")) as f:
            self.assertEqual(f.read(), "1")
        with open(os.path.join(directory, "stderr"), "rb") as f:
            self.assertEqual(f.read(),
                             b"lifeexp: cannot set the terminal's settings: Input/output error\n")
        self.assertEqual(output, b"", "nothing is written to the terminal")
        self.assertEqual(termios.tcgetattr(fd), settings)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    scripted.default_signal_actions()
    unittest.main(verbosity=2)
