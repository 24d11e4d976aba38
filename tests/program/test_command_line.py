#!/usr/bin/env python3
"""The built program's command line: --help, --version and the usage errors,
on pipes and on a terminal (a pseudo-terminal), with their exact output,
standard error and exit status.

Usage: test_command_line.py PATH-TO-LIFEEXP
"""

import fcntl
import json
import os
import pty
import re
import select
import shlex
import shutil
import struct
import subprocess
import sys
import termios
import unittest

import scripted
from terminal import Pane, wait_for

PROGRAM = None
TIMEOUT = 10
HINT = "Try 'lifeexp --help' for more information.\n"


def run(*arguments, stdin=b""):
    return subprocess.run([PROGRAM, *arguments], input=stdin, capture_output=True,
                          timeout=TIMEOUT)


def run_on_terminal(*arguments, columns=80):
    """Runs with a pseudo-terminal as standard input and output and standard
    error on a pipe. Returns the bytes the terminal received, standard error,
    the status, and whether the terminal's settings came back unchanged."""
    leader, follower = pty.openpty()
    fcntl.ioctl(follower, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
    try:
        before = termios.tcgetattr(follower)
        process = subprocess.Popen([PROGRAM, *arguments], stdin=follower, stdout=follower,
                                   stderr=subprocess.PIPE, start_new_session=True)
        _, err = process.communicate(timeout=TIMEOUT)
        after = termios.tcgetattr(follower)
        shown = b""
        while select.select([leader], [], [], 0.2)[0]:
            try:
                chunk = os.read(leader, 4096)
            except OSError:
                break
            if not chunk:
                break
            shown += chunk
        return shown, err, process.returncode, before == after
    finally:
        os.close(leader)
        os.close(follower)


def manual_page():
    """The manual page as built beside the program."""
    with open(os.path.join(os.path.dirname(PROGRAM), "lifeexp.1")) as page:
        return page.read()


class HelpAndVersion(unittest.TestCase):
    def test_help_is_the_usage_on_standard_output(self):
        for option in ("-h", "--help", "--he"):
            result = run(option)
            self.assertEqual(result.returncode, 0, option)
            self.assertEqual(result.stderr, b"", option)
            self.assertTrue(result.stdout.startswith(b"Usage: lifeexp [OPTION]...\n"), option)
            # Nothing of the questionnaire runs.
            self.assertNotIn(b"life expectancy.\n---", result.stdout, option)

    def test_version_is_the_manual_pages_version(self):
        result = run("--version")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, b"")
        match = re.fullmatch(rb"lifeexp (\d+\.\d+\.\d+)\n", result.stdout)
        self.assertIsNotNone(match, result.stdout)
        header = manual_page().splitlines()[0]
        self.assertIn(f'"lifeexp {match.group(1).decode()}"', header)

    def test_help_that_cannot_be_written_is_status_1(self):
        with open("/dev/full", "wb") as full:
            result = subprocess.run([PROGRAM, "--help"], stdout=full, capture_output=False,
                                    stderr=subprocess.PIPE, timeout=TIMEOUT)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, b"lifeexp: cannot write output: No space left on device\n")

    def test_help_on_a_terminal_only_prints(self):
        shown, err, status, unchanged = run_on_terminal("--help")
        self.assertEqual(status, 0)
        self.assertEqual(err, b"")
        self.assertTrue(unchanged)
        # The terminal's own line discipline turns LF into CR LF; no escape
        # sequence (clear screen, cursor shape) is sent.
        self.assertTrue(shown.startswith(b"Usage: lifeexp [OPTION]...\r\n"), shown[:80])
        self.assertNotIn(b"\x1b", shown)


def manual_section(name):
    """The source lines of one section of the built manual page."""
    lines = manual_page().splitlines()
    start = lines.index(f".SH {name}") + 1
    end = next(i for i in range(start, len(lines)) if lines[i].startswith(".SH "))
    return lines[start:end]


def unescaped(line):
    """A line of an example as the reader copies it."""
    return line.replace("\\-", "-").replace("\\e", "\\").replace("\\&", "")


class Manual(unittest.TestCase):
    def test_the_manual_and_help_list_the_same_options(self):
        usage = run("--help").stdout.decode()
        in_help = set()
        for line in usage.splitlines():
            match = re.match(r"^  (?:(-\w), )?\s*(--[a-z]+)", line)
            if match:
                in_help.update(o for o in match.groups() if o)
        # Each item of the manual's OPTIONS: the line after its .TP.
        section = manual_section("OPTIONS")
        in_manual = set()
        for tag, item in zip(section, section[1:]):
            if tag == ".TP":
                in_manual.update(re.findall(r"(?<![\w-])(--[a-z]+|-\w)\b", unescaped(item)))
        self.assertEqual(in_manual, in_help)
        self.assertIn("--report", in_help)

    def test_the_report_example_is_the_programs_report(self):
        lines = manual_section("REPORT")
        begin = lines.index('.\\" ---- report example begins ----')
        end = lines.index('.\\" ---- report example ends ----')
        command = unescaped(lines[begin - 1])
        self.assertEqual(command, "printf '%s\\n' 40 m yes | lifeexp --report=- | sed -n '/^{/,$p'")
        shown = json.loads("\n".join(unescaped(line) for line in lines[begin + 1:end]))
        result = run("--report=-", stdin=b"40\nm\nyes\n")
        report = json.loads(result.stdout[result.stdout.index(b"\n{") + 1:])
        self.assertEqual(shown, report)


class UsageErrors(unittest.TestCase):
    CASES = [
        (["--bogus"], "lifeexp: unrecognized option '--bogus'\n" + HINT),
        (["--columns=60"], "lifeexp: invalid argument '60' for '--columns' (40 or 80)\n" + HINT),
        (["--report"], "lifeexp: option '--report' requires an argument\n" + HINT),
        (["answers.txt"], "lifeexp: extra operand 'answers.txt'\n"
                          "To type the lines of a file as answers: lifeexp < answers.txt\n"),
        # What a terminal would obey (U+009B is CSI to xterm), or show as it
        # likes (half of the UTF-8 "é", which getopt takes byte by byte), is "?".
        ([b"\xc2\x9b2J"], "lifeexp: extra operand '?2J'\n"
                           "To type the lines of a file as answers: lifeexp < FILE\n"),
        (["-\u00e9"], "lifeexp: invalid option -- '?'\n" + HINT),
    ]

    def test_on_pipes_two_lines_status_2_and_nothing_run(self):
        for arguments, err in self.CASES:
            result = run(*arguments, stdin=b"40\nm\n")
            self.assertEqual(result.returncode, 2, arguments)
            self.assertEqual(result.stderr.decode(), err, arguments)
            self.assertEqual(result.stdout, b"", arguments)

    def test_on_a_terminal_the_terminal_is_untouched(self):
        for arguments, err in self.CASES:
            shown, stderr, status, unchanged = run_on_terminal(*arguments)
            self.assertEqual(status, 2, arguments)
            self.assertEqual(stderr.decode(), err, arguments)
            self.assertEqual(shown, b"", arguments)
            self.assertTrue(unchanged, arguments)

    def test_a_width_the_terminal_cannot_show(self):
        shown, err, status, unchanged = run_on_terminal("--columns=80", columns=60)
        self.assertEqual(status, 2)
        self.assertEqual(err.decode(), "lifeexp: --columns=80 needs a terminal of that width; "
                                       "this one has 60 columns\n" + HINT)
        self.assertEqual(shown, b"")
        self.assertTrue(unchanged)

    def test_double_dash_ends_the_options(self):
        result = run("--", "--help")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, b"")
        self.assertTrue(result.stderr.startswith(b"lifeexp: extra operand '--help'\n"))


@unittest.skipUnless(shutil.which("tmux"), "tmux not found (Debian package tmux)")
class TerminalWidth(unittest.TestCase):
    def test_forty_columns_on_a_wide_terminal(self):
        pane = Pane(shlex.join([PROGRAM, "--columns=40"]) + "; sleep 600", width=80)
        self.addCleanup(pane.close)
        rows = wait_for("the age prompt", lambda: (lambda r: r if "What is your age in years?" in
                                                   r else None)(pane.rows()))
        # The rule of 60 dashes wraps after 40; so do the introduction's lines.
        self.assertEqual(rows[2:6], ["-" * 40, "-" * 20,
                                     "This program determines your life expect", "ancy."])
        pane.send("12345678901234x\r")
        # The echo wraps at column 40 as well: the prompt takes 27 cells.
        wait_for("the refusal", lambda: "?Redo from start" in pane.rows())
        rows = pane.rows()
        at = rows.index("?Redo from start")
        self.assertEqual(rows[at - 2:at], ["What is your age in years? 1234567890123", "4x"])


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else None
    scripted.main(__doc__)
