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
import tempfile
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

    def test_version_is_the_manual_pages_version_with_the_licence(self):
        result = run("--version")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, b"")
        first, *rest = result.stdout.decode().split("\n")
        match = re.fullmatch(r"lifeexp (\d+\.\d+\.\d+)", first)
        self.assertIsNotNone(match, result.stdout)
        header = manual_page().splitlines()[0]
        self.assertIn(f'"lifeexp {match.group(1)}"', header)
        # The copyright as LICENSE states it, in the form GNU programs print.
        with open(os.path.join(SOURCE, "LICENSE")) as license_file:
            license_lines = license_file.read().splitlines()
        self.assertEqual(license_lines[0], "MIT License")
        holder = next(line for line in license_lines if line.startswith("Copyright (c) "))
        self.assertEqual(rest, [
            holder.replace("(c)", "(C)"),
            "License MIT: <https://opensource.org/licenses/MIT>.",
            "This is free software: you are free to change and redistribute it.",
            "There is NO WARRANTY, to the extent permitted by law.",
            ""])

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


SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXAMPLE = ["Example: the answers from a file, one a line, and only the final estimate:",
           "  lifeexp --quiet < answers.txt"]


def build_setting(name, build=None):
    """A cache setting of the build (the directory of PROGRAM unless given);
    "" when it is not set."""
    with open(os.path.join(build or os.path.dirname(PROGRAM), "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith(name + ":"):
                return line.rstrip("\n").split("=", 1)[1]
    return ""


def reporting_bugs(page, address, homepage):
    """Checks a manual page's REPORTING BUGS against the two settings: the
    section holds each one that is set, and is absent when neither is."""
    lines = page.splitlines()
    if not address and not homepage:
        assert ".SH REPORTING BUGS" not in lines, "a REPORTING BUGS section with nothing set"
        assert "Report bugs to" not in page and "The home page of" not in page
        return
    start = lines.index(".SH REPORTING BUGS") + 1
    end = next(i for i in range(start, len(lines)) if lines[i].startswith(".SH "))
    expected = []
    if address:
        expected += ["Report bugs to", f".IR {address.replace('-', chr(92) + '-')} ."]
    if homepage:
        expected += ["The home page of", ".B lifeexp", "is",
                     f".IR {homepage.replace('-', chr(92) + '-')} ."]
    assert lines[start:end] == expected, lines[start:end]


class SupportLinks(unittest.TestCase):
    """Where to report bugs and the home page are build settings without a
    default: --help and the manual page carry each one only when it is set."""

    def test_help_and_manual_page_carry_the_links_this_build_has(self):
        address = build_setting("LIFEEXP_BUG_ADDRESS")
        homepage = build_setting("LIFEEXP_HOMEPAGE")
        links = [f"Report bugs to: {address}"] * bool(address) + \
                [f"lifeexp home page: <{homepage}>"] * bool(homepage)
        usage = run("--help").stdout.decode().split("\n")
        expected_end = ["", *EXAMPLE] + ([""] + links if links else []) + [""]
        self.assertEqual(usage[-len(expected_end):], expected_end)
        self.assertNotEqual(usage[-len(expected_end) - 1], "")
        reporting_bugs(manual_page(), address, homepage)
        self.assertNotIn("", manual_page().splitlines(), "a blank line in the manual page")

    @unittest.skipUnless(shutil.which("cmake"), "cmake not found")
    def test_each_setting_reaches_the_manual_page_and_the_program(self):
        # configure_file writes the manual page and Version.h at configure
        # time: a configure alone shows what a build with these settings has.
        cases = [("", ""), ("bugs-test@example.invalid", ""),
                 ("", "https://lifeexp.example.invalid/"),
                 ("https://lifeexp.example.invalid/issues", "https://lifeexp.example.invalid/")]
        for address, homepage in cases:
            with self.subTest(address=address, homepage=homepage), \
                    tempfile.TemporaryDirectory() as build:
                configured = subprocess.run(
                    ["cmake", "-S", SOURCE, "-B", build, "-DLIFEEXP_TESTS=OFF",
                     f"-DLIFEEXP_BUG_ADDRESS={address}", f"-DLIFEEXP_HOMEPAGE={homepage}"],
                    capture_output=True, text=True, timeout=120)
                self.assertEqual(configured.returncode, 0, configured.stderr)
                with open(os.path.join(build, "lifeexp.1")) as page_file:
                    page = page_file.read()
                reporting_bugs(page, address, homepage)
                self.assertNotIn("", page.splitlines(), "a blank line in the manual page")
                with open(os.path.join(build, "generated", "Version.h")) as header:
                    version_h = header.read()
                self.assertIn(f'kBugAddress[] = "{address}";', version_h)
                self.assertIn(f'kHomepage[] = "{homepage}";', version_h)
                if shutil.which("mandoc"):
                    lint = subprocess.run(["mandoc", "-T", "lint", "-W", "warning",
                                           os.path.join(build, "lifeexp.1")],
                                          capture_output=True, text=True)
                    self.assertEqual((lint.returncode, lint.stdout), (0, ""))

    @unittest.skipUnless(shutil.which("cmake"), "cmake not found")
    def test_a_setting_that_is_not_one_word_is_refused(self):
        for value in ("bugs at example.invalid", 'a"b', "a\\b"):
            with self.subTest(value=value), tempfile.TemporaryDirectory() as build:
                configured = subprocess.run(
                    ["cmake", "-S", SOURCE, "-B", build, "-DLIFEEXP_TESTS=OFF",
                     f"-DLIFEEXP_BUG_ADDRESS={value}"],
                    capture_output=True, text=True, timeout=120)
                self.assertNotEqual(configured.returncode, 0)
                self.assertIn("LIFEEXP_BUG_ADDRESS", configured.stderr)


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
        report = scripted.load_report(result.stdout, "the manual's example")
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
