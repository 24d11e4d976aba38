#!/usr/bin/env python3
"""Input without end, on each path that reads a file before the run (the
answers file, the batch's table), from /dev/zero by name and on standard
input: a usage error as soon as the input is too long to be what it should
be, never a wait for an end that does not come.

Usage: test_endless_input.py PATH-TO-LIFEEXP
"""

import subprocess
import unittest

import scripted

TOO_LARGE = "is larger than 1 MiB; an answers file has a line for each question\n"
LONG_HEADER = "header: longer than 65536 bytes\n"
ANSWERS_HINT = "Each line is QUESTION=ANSWER, by id or name (see 'lifeexp --questions').\n"
HEADER_HINT = ("The header row names a question in each column, by name or id (see 'lifeexp "
               "--questions').\n")


class EndlessInput(unittest.TestCase):
    def test_endless_input_is_refused(self):
        cases = [("--answers=/dev/zero", "/dev/zero " + TOO_LARGE + ANSWERS_HINT),
                 ("--answers=-", "standard input " + TOO_LARGE + ANSWERS_HINT),
                 ("--batch=/dev/zero", "/dev/zero " + LONG_HEADER + HEADER_HINT),
                 ("--batch=-", "standard input " + LONG_HEADER + HEADER_HINT)]
        for argument, message in cases:
            with self.subTest(argument=argument):
                with open("/dev/zero", "rb") as zeros:
                    result = subprocess.run([scripted.PROGRAM, argument], stdin=zeros,
                                            capture_output=True, timeout=scripted.TIMEOUT)
                self.assertEqual((result.returncode, result.stdout, result.stderr.decode()),
                                 (2, b"", "lifeexp: " + message))


if __name__ == "__main__":
    scripted.main(__doc__)
