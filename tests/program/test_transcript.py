#!/usr/bin/env python3
"""--transcript: on a terminal (a pseudo-terminal) the file receives exactly
what a pipe receives for the same keys, byte for byte, editing keys and
refusals included, at 80 and at 40 columns; on pipes it is standard output
again; a transcript that cannot be written stops nothing but the transcript.

Usage: test_transcript.py PATH-TO-LIFEEXP
"""

import fcntl
import os
import pty
import select
import shutil
import struct
import tempfile
import termios
import time
import unittest

import scripted

# Each key as a terminal sends it, and as the byte that is the same key on a
# pipe.
ENTER = ("\r", "\n")
BACKSPACE = ("\x7f", "\x08")
DELETE = ("\x1b[3~", "\x7f")
LEFT = ("\x1b[D", "\x1d")
RIGHT = ("\x1b[C", "\x1c")
END = ("\x1b[F", "\x0e")
INSERT = ("\x1b[2~", "\x12")
CTRL_END = ("\x1b[1;5F", "\x05")


def text(s):
    return (s, s)


def line(*keys):
    return list(keys) + [ENTER]


# A whole run with edits, a refused answer, an answer that wraps onto a
# second row and long lines: the keys of man_41_checkup.in and then some.
KEYS = (line(text("4x"), BACKSPACE, text("1"))
        + line(text("mael"), LEFT, LEFT, INSERT, text("l"), END, BACKSPACE)
        + line(text("No"))
        + line(text("seventy-nine"))
        + line(text("79"))
        + line(text("81"))
        + line(text("n"))
        + line(text("Yes, I think"), *[LEFT] * 9, CTRL_END)
        + line(text("2")) + line(text("20")) + line(text(".5")) + line(text("2"))
        + line(text("never")) + line(text("8.9")) + line(text("yes")) + line(text("13.9"))
        + line(text("Yes")) + line(text("No")) + line(text("no"))
        + line(text("sedentary " * 7), DELETE, LEFT, DELETE)
        + line(text("Rural")) + line(text("no")) + line(text("-10")) + line(text("1.5"))
        + line(text(".5")) + line(text("yes")) + line(text("-1"), RIGHT))


def terminal_bytes(keys):
    return "".join(k[0] for k in keys).encode()


def stream_bytes(keys):
    return "".join(k[1] for k in keys).encode()


def run_on_terminal(arguments, keys, columns=80):
    """The program on a pseudo-terminal of `columns` x 24, its keys typed once
    the first prompt is shown. Returns the exit status and what the terminal
    received."""
    pid, leader = pty.fork()
    if pid == 0:
        os.execv(scripted.PROGRAM, [scripted.PROGRAM, *arguments])
    fcntl.ioctl(leader, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
    shown = b""
    sent = False
    deadline = time.monotonic() + scripted.TIMEOUT
    while time.monotonic() < deadline:
        if not sent and b"What is your age in years? " in shown:
            os.write(leader, keys)
            sent = True
        ready, _, _ = select.select([leader], [], [], 0.1)
        if ready:
            try:
                chunk = os.read(leader, 65536)
            except OSError:  # the program has ended and closed the terminal
                break
            if not chunk:
                break
            shown += chunk
    else:
        os.kill(pid, 9)
    _, status = os.waitpid(pid, 0)
    os.close(leader)
    return os.waitstatus_to_exitcode(status), shown


class Transcript(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lifeexp-transcript-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.path = os.path.join(self.dir, "transcript.txt")

    def transcript(self):
        with open(self.path, "rb") as f:
            return f.read()

    def test_the_file_is_the_stream_transcript_of_the_same_keys(self):
        for columns in ([], ["--columns=40"]):
            with self.subTest(columns=columns):
                on_pipe = scripted.run(*columns, stdin=stream_bytes(KEYS))
                status, shown = run_on_terminal([*columns, "--transcript=" + self.path],
                                                terminal_bytes(KEYS))
                self.assertEqual(status, 0)
                # The terminal was drawn on as usual; the file has no escape.
                self.assertIn(b"\x1b[", shown)
                self.assertIn(b"YOUR LIFE EXPECTANCY IS", on_pipe.stdout)
                self.assertTrue(self.transcript() == on_pipe.stdout,
                                "the transcript differs from the pipe's output")

    def test_on_pipes_the_file_is_standard_output_again(self):
        golden = scripted.Golden("woman_30_refusals")
        result = scripted.run("--transcript=" + self.path, stdin=golden.input)
        self.assertEqual((result.returncode, result.stdout), (0, golden.output))
        self.assertEqual(self.transcript(), golden.output)

    def test_a_transcript_that_cannot_be_opened_runs_nothing(self):
        path = os.path.join(self.dir, "missing", "t.txt")
        result = scripted.run("--transcript=" + path, stdin=b"40\n")
        self.assertEqual((result.returncode, result.stdout), (1, b""))
        self.assertEqual(result.stderr.decode(),
                         f"lifeexp: cannot write transcript {path}: No such file or directory\n")

    def test_a_transcript_that_fails_leaves_the_run_going(self):
        golden = scripted.Golden("man_40_heredity_example")
        result = scripted.run("--transcript=/dev/full", stdin=golden.input)
        self.assertEqual(result.stdout, golden.output)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode(), "lifeexp: cannot write transcript /dev/full: "
                                                 "No space left on device\n")


if __name__ == "__main__":
    scripted.main(__doc__)
