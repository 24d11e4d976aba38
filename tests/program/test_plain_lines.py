#!/usr/bin/env python3
"""lifeexp in plain lines on a pseudo-terminal: TERM dumb or unset, fewer than
40 columns, or --plain. The terminal keeps its own line discipline, so it
echoes each answer as it is typed; typed one by one at their prompts, the
answers of a golden run must give on the terminal exactly that run's stream
transcript, with CR LF for its line ends and nothing else: no escape
sequence, no bell.

Usage: test_plain_lines.py PATH-TO-LIFEEXP
"""

import os
import subprocess
import tempfile
import time
import unittest

import scripted
from pty_run import PtyRun, stty
from terminal import TIMEOUT, process_state, wait_for


def environment(term):
    env = {name: value for name, value in os.environ.items() if name != "TERM"}
    if term is not None:
        env["TERM"] = term
    return env


def settle(run):
    """Reads until the program has written nothing more for a while: it
    waits for the next line (a prompt may end a row, so its end is no mark)."""
    def quiet():
        before = len(run.output)
        run.read_some(0.05)
        return len(run.output) == before and process_state(run.process.pid) == "S"
    wait_for("the program to wait", quiet)


class PlainLines(unittest.TestCase):
    def dialogue(self, golden, columns=80, term="dumb", arguments=()):
        """The golden run's answers typed on the terminal, each once its
        prompt is shown; what the terminal showed, its line ends as "\\n"."""
        run = PtyRun(self, columns=columns, env=environment(term), arguments=arguments)
        answers = golden.input.split(b"\n")[:-1]
        for i, answer in enumerate(answers):
            settle(run)
            if i == 0:
                # The terminal's own settings, as found, while it waits.
                self.assertEqual(stty(run.follower), run.before)
            start = len(run.output)
            os.write(run.master, answer + b"\n")
            run.read_until("what follows the answer", lambda out: len(out) > start + len(answer) + 2)
        self.assertEqual(run.status(), 0)
        self.assertEqual(stty(run.follower), run.before)
        self.assertNotIn(b"\x1b", run.output)
        self.assertNotIn(b"\a", run.output)
        return run.output.replace(b"\r\n", b"\n")

    def test_a_dumb_terminal_or_none_shows_the_stream_transcript(self):
        golden = scripted.Golden("woman_50_lifestyle_example")
        for term in ("dumb", None):
            with self.subTest(TERM=term):
                self.assertEqual(self.dialogue(golden, term=term).decode(),
                                 golden.output.decode())

    def test_the_plain_option_on_a_terminal_that_takes_the_screen(self):
        golden = scripted.Golden("woman_50_lifestyle_example")
        self.assertEqual(self.dialogue(golden, term="xterm", arguments=["--plain"]).decode(),
                         golden.output.decode())

    def test_thirty_columns_show_the_40_column_transcript(self):
        golden = scripted.Golden("woman_50_lifestyle_example_40_columns")
        expected = golden.output.decode()
        # The one difference: the row model wraps an answer that reaches the
        # end of a row, and the terminal echoed it unbroken.
        for wrapped, echoed in [("week? ye\ns\n", "week? yes\n"), ("day? 9.\n5\n", "day? 9.5\n")]:
            self.assertIn(wrapped, expected)
            expected = expected.replace(wrapped, echoed)
        self.assertEqual(self.dialogue(golden, columns=30, term="xterm").decode(), expected)

    def test_the_terminal_erases_and_interrupts(self):
        run = PtyRun(self, env=environment("dumb"))
        run.read_until("the age prompt", lambda out: out.endswith(b"years? "))
        # Erased by the terminal before the program reads the line: 40.
        os.write(run.master, b"4x\x7f0\n")
        run.read_until("the sex question", lambda out: out.endswith(b"What is your sex? "))
        time.sleep(0.05)
        os.write(run.master, b"\x03")
        run.read_until("the break", lambda out: out.endswith(b"\r\n*Break*\r\n"))
        self.assertEqual(run.status(), 0)
        wait_for("the settings", lambda: stty(run.follower) == run.before)


class EscapeSequences(unittest.TestCase):
    """Keys that send escape sequences (the arrows, Delete, Home) at a
    terminal in its own line mode: the sequence is no part of the answer."""

    TYPED = b"40\nf\x1b[D\nno\x1b[D\x1b[3~\n"
    READ = b"40\nf\nno\n"

    def test_with_standard_output_a_pipe_the_output_is_that_of_the_answers(self):
        # lifeexp | tee log: standard input is the terminal.
        master, follower = os.openpty()
        self.addCleanup(os.close, master)
        process = subprocess.Popen([scripted.PROGRAM], stdin=follower, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, env=environment("xterm"))
        os.close(follower)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        # The end of the input: Ctrl-D at the start of a line.
        os.write(master, self.TYPED + b"\x04")
        out, err = process.communicate(timeout=TIMEOUT)
        self.assertEqual((out, err, process.returncode),
                         (scripted.run(stdin=self.READ).stdout, b"", 0))

    def test_in_plain_lines_the_answers_are_read_without_them(self):
        report = os.path.join(tempfile.mkdtemp(prefix="lifeexp-plain-"), "r.json")
        run = PtyRun(self, env=environment("xterm"), arguments=["--plain", f"--report={report}"])
        settle(run)
        os.write(run.master, self.TYPED + b"\x04")
        self.assertEqual(run.status(), 0)
        with open(report, "rb") as f:
            questions = scripted.load_report(f.read(), "plain lines")["questions"]
        self.assertEqual([(q["answer"], q["read"]) for q in questions[:3]],
                         [("40", "40"), ("f", "woman"), ("no", "no")])


class WidthAtStart(unittest.TestCase):
    def test_each_edge_and_its_neighbours(self):
        # 80 columns take 80-column rows, 79 the 40-column ones; 40 columns
        # take the screen, 39 plain lines (40-column rows, wrapped by the
        # terminal).
        cases = [(39, False, 40), (40, True, 40), (41, True, 40), (79, True, 40),
                 (80, True, 80), (81, True, 80)]
        for columns, screen, rows in cases:
            with self.subTest(columns=columns):
                run = PtyRun(self, columns=columns, env=environment("xterm"))
                run.read_until("the age prompt", lambda out: b"years? " in out)
                self.assertEqual(b"\x1b" in run.output, screen)
                # The introduction's first line, whole only in 80-column rows.
                self.assertEqual(b"life expectancy." in run.output, rows == 80)
                self.assertIn(b"This program determines your life expect", run.output)
                run.close()


if __name__ == "__main__":
    scripted.main(__doc__)
