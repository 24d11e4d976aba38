"""Shared by the scripts that run the built program with options: the
program's path, one run through pipes, the golden runs of data/, and the
main function that reports skipped tests to CTest."""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
ROOT = os.path.dirname(os.path.dirname(HERE))
TIMEOUT = 20
PROGRAM = None  # set by main()


class Golden:
    """One golden run: data/<name>.in typed, data/<name>.out expected, with
    the options of data/<name>.args."""

    def __init__(self, name):
        self.name = name
        self.input = read_bytes(os.path.join(DATA, name + ".in"))
        self.output = read_bytes(os.path.join(DATA, name + ".out"))
        args = os.path.join(DATA, name + ".args")
        self.args = read_bytes(args).decode().split() if os.path.exists(args) else []


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def golden_runs():
    names = sorted(f[:-3] for f in os.listdir(DATA) if f.endswith(".in"))
    return [Golden(name) for name in names]


def run(*arguments, stdin=b"", cwd=None):
    """The program with `arguments`, `stdin` on a pipe; output and error kept."""
    return subprocess.run([PROGRAM, *arguments], input=stdin, capture_output=True,
                          timeout=TIMEOUT, cwd=cwd)


def main(doc):
    """Runs the tests of the calling script; 77 (CTest's skip code) when some
    could not run here and the rest passed."""
    global PROGRAM
    if len(sys.argv) < 2:
        sys.exit(doc)
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    result = unittest.main(module="__main__", verbosity=2, exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    if result.skipped:
        reasons = sorted({reason for _, reason in result.skipped})
        print(f"skipped {len(result.skipped)} tests: {'; '.join(reasons)}")
        sys.exit(77)
