#!/usr/bin/env python3
"""-q, --quiet through the built program: for every golden run, standard
output is the final estimate of its transcript on one line, or nothing when
the run ended before it; with --report=- the report alone, the same as
--report=FILE writes; the exit status and standard error as without it;
--transcript still receives the whole screen, and --summary is shown only
there; on a terminal nothing but the terminal's own echo.

Usage: test_quiet.py PATH-TO-LIFEEXP
"""

import os
import re
import shutil
import tempfile
import unittest

import pty_run
import scripted

FINAL_LINE = re.compile(rb"^      YOUR LIFE EXPECTANCY IS (\S+) YEARS$", re.MULTILINE)


def estimate_line(transcript):
    """The final estimate of a transcript as --quiet prints it."""
    found = FINAL_LINE.findall(transcript)
    return found[0] + b"\n" if found else b""


class Quiet(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lifeexp-quiet-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def test_every_golden_run_prints_its_final_estimate_alone(self):
        estimates = 0
        for golden in scripted.golden_runs():
            with self.subTest(run=golden.name):
                expected = estimate_line(golden.output)
                estimates += bool(expected)
                # (--summary shows only in a transcript: the test below.)
                args = [a for a in golden.args if a != "--summary"]
                for option in ("-q", "--quiet"):
                    result = scripted.run(*args, option, stdin=golden.input)
                    self.assertEqual(result.stdout, expected)
                    self.assertEqual((result.returncode, result.stderr), (0, b""))
        # Both kinds are among the golden runs: estimates and early ends.
        self.assertGreater(estimates, 10)
        self.assertLess(estimates, len(scripted.golden_runs()))

    def test_with_report_to_standard_output_only_the_report(self):
        for name in ("man_41_checkup", "under_twenty", "overflow_cases_line_770",
                     "woman_50_lifestyle_example_40_columns"):
            with self.subTest(run=name):
                golden = scripted.Golden(name)
                path = os.path.join(self.dir, "report.json")
                scripted.run(*golden.args, "--report=" + path, stdin=golden.input)
                result = scripted.run(*golden.args, "-q", "--report=-", stdin=golden.input)
                with open(path, "rb") as f:
                    self.assertEqual(result.stdout, f.read())
                self.assertEqual((result.returncode, result.stderr), (0, b""))

    def test_with_a_report_file_the_estimate_and_the_file(self):
        golden = scripted.Golden("man_41_checkup")
        path = os.path.join(self.dir, "report.json")
        result = scripted.run("-q", "--report=" + path, stdin=golden.input)
        self.assertEqual(result.stdout, b"68.9\n")
        with open(path, "rb") as f:
            self.assertIn(b'"final": "68.9"', f.read())

    def test_strict_statuses_and_lines_are_as_without_it(self):
        cases = [scripted.Golden("man_40_heredity_example").input, b"19\n",
                 b"40\nm\nyes\nseventy-nine\n80\n", b"40\nm\nyes\n85\n",
                 scripted.Golden("overflow_cases_line_770").input]
        for data in cases:
            with self.subTest(input=data[:30]):
                loud = scripted.run("--strict", stdin=data)
                quiet = scripted.run("--strict", "-q", stdin=data)
                self.assertEqual(quiet.returncode, loud.returncode)
                self.assertEqual(quiet.stderr, loud.stderr)
                self.assertEqual(quiet.stdout, estimate_line(loud.stdout))

    def test_with_an_answers_file(self):
        hand = ("140=41\n170=male\n420=No\n470=79\n520=81\n580=n\n670=Yes\n750=2\n830=20\n"
                "890=.5\n1030=2\n1190=never\n1230=8.9\n1450=yes\n1530=13.9\n1660=Yes\n"
                "1690=No\n1890=no\n2080=sedentary\n2220=Rural\n2270=no\n2330=-10\n2380=1.5\n"
                "2440=.5\n2490=yes\n2560=-1\n")
        cases = [(hand, 0, b"68.9\n"), (hand + "1400=no\n", 0, b"68.9\n"),
                 ("140=19\n", 0, b""), ("140=40\n170=m\n", 4, b"")]
        for text, strict_status, stdout in cases:
            with self.subTest(answers=text[-12:]):
                path = os.path.join(self.dir, "answers")
                with open(path, "w") as f:
                    f.write(text)
                loud = scripted.run("--strict", "--answers=" + path)
                quiet = scripted.run("--strict", "-q", "--answers=" + path)
                self.assertEqual(quiet.stdout, stdout)
                self.assertEqual((quiet.returncode, quiet.stderr),
                                 (strict_status, loud.stderr))

    def test_the_transcript_receives_the_whole_screen_and_the_summary(self):
        for name in ("man_41_checkup", "man_41_checkup_summary", "woman_50_summary_40_columns",
                     "woman_30_refusals", "break_ctrl_c_at_prompt"):
            with self.subTest(run=name):
                golden = scripted.Golden(name)
                path = os.path.join(self.dir, "transcript")
                result = scripted.run(*golden.args, "-q", "--transcript=" + path,
                                      stdin=golden.input)
                self.assertEqual(result.stdout, estimate_line(golden.output))
                with open(path, "rb") as f:
                    self.assertTrue(f.read() == golden.output, "the transcript differs")

    def test_a_summary_with_nowhere_to_show_it_is_a_usage_error(self):
        result = scripted.run("-q", "--summary", stdin=b"40\n")
        self.assertEqual((result.returncode, result.stdout), (2, b""))
        self.assertEqual(result.stderr, b"lifeexp: option '--summary' shows nothing with "
                         b"'--quiet' unless '--transcript' is given\n"
                         b"Try 'lifeexp --help' for more information.\n")

    def test_an_estimate_that_cannot_be_written_is_status_1(self):
        golden = scripted.Golden("man_41_checkup")
        with open("/dev/full", "wb") as full:
            result = scripted.subprocess.run([scripted.PROGRAM, "-q"], input=golden.input,
                                             stdout=full, stderr=scripted.subprocess.PIPE,
                                             timeout=scripted.TIMEOUT)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, b"lifeexp: cannot write output: No space left on device\n")

    def test_on_a_terminal_only_the_terminals_echo_and_the_estimate(self):
        # The terminal's width does not matter: a narrow one takes 80 columns.
        golden = scripted.Golden("man_41_checkup")
        terminal = pty_run.PtyRun(self, columns=40, arguments=("-q", "--columns=80"))
        os.write(terminal.master, golden.input)
        self.assertEqual(terminal.status(), 0)
        echo = golden.input.replace(b"\n", b"\r\n")
        self.assertEqual(terminal.output, echo + b"68.9\r\n")
        self.assertEqual(pty_run.stty(terminal.follower), terminal.before)


if __name__ == "__main__":
    scripted.main(__doc__)
