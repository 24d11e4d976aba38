#!/usr/bin/env python3
"""lifeexp on a real terminal.

Screen tests run the program in a tmux pane and compare the rows from the age
prompt on, and the cursor, with rows worked out by hand from the row model
and the line editor's keys. Keys are sent as the bytes a terminal sends for
them (xterm forms). Every way out checks that the terminal's settings
(`stty -g`) are exactly those of before. A byte transcript through a
pseudo-terminal pins down what is sent per key, its controls written as
readable tokens (<hide>, <left 5>, <bell>).

Usage: test_terminal.py PATH-TO-LIFEEXP
"""

import os
import pty
import select
import shlex
import shutil
import signal
import string
import subprocess
import sys
import tempfile
import time
import unittest

import scripted
from terminal import (PROMPT, TIMEOUT, Pane, descendants, kill_each, process_state, readable,
                      terminal_bytes, wait_for)

PROGRAM = None

# The bytes of the keys, as xterm sends them.
LEFT, RIGHT, UP = "\x1b[D", "\x1b[C", "\x1b[A"
HOME, END, INS, DEL = "\x1b[H", "\x1b[F", "\x1b[2~", "\x1b[3~"
CTRL_END, CTRL_PAGE_DOWN = "\x1b[1;5F", "\x1b[6;5~"
BACKSPACE, ESC, TAB, ENTER = "\x7f", "\x1b", "\t", "\r"


def read_text(path):
    """The file's text without its line end, or None while it is not there."""
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return f.read().strip()


def temporary_directory(test):
    directory = tempfile.mkdtemp(prefix="lifeexp-tty-")
    test.addCleanup(shutil.rmtree, directory, True)
    return directory


class Run:
    """The program in a pane as a job in the foreground, as a job-control
    shell runs it, between two `stty -g` of its terminal; its status is kept
    as a shell shows it (128 + the signal that ended it)."""

    def __init__(self, directory, width=80):
        self.dir = directory
        command = [sys.executable, os.path.abspath(__file__), "--job", self.dir, PROGRAM]
        self.pane = Pane(shlex.join(command), width=width)
        try:
            self.pid = int(wait_for("the program to start", lambda: self.read("pid")))
            self.top = self.pane.prompt_row()
        except BaseException:
            self.pane.close()
            raise

    def read(self, name):
        return read_text(os.path.join(self.dir, name))

    def status(self):
        wait_for("the program's end", lambda: self.read("after"))
        return int(self.read("status"))

    def close(self):
        self.pane.close()


def run_job(directory, program):
    """The pane's process: runs `program` in a process group of its own in the
    foreground of the terminal, waits for its end across stops, and writes
    `stty -g` before and after, the status and the program's pid to files."""
    def save(name, text):
        with open(os.path.join(directory, name + ".tmp"), "w") as f:
            f.write(text)
        os.rename(os.path.join(directory, name + ".tmp"), os.path.join(directory, name))

    def stty():
        return subprocess.run(["stty", "-g"], check=True, capture_output=True,
                              text=True).stdout

    def take_terminal():
        signal.signal(signal.SIGTTOU, signal.SIG_IGN)
        os.tcsetpgrp(0, os.getpgrp())
        signal.signal(signal.SIGTTOU, signal.SIG_DFL)

    import resource
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    save("before", stty())
    pid = os.fork()
    if pid == 0:
        os.setpgid(0, 0)
        take_terminal()
        os.execv(program, [program])
    try:
        # Set from both sides, as a shell does, so that the group exists
        # whichever runs first; once the child has run the program, it is
        # refused here (EACCES) and the child's own call has done it.
        os.setpgid(pid, pid)
    except PermissionError:
        pass
    hung_up = []

    def pass_on_hang_up(*_):
        # As bash does when its terminal goes: SIGHUP to the job, and SIGCONT
        # only if it is stopped, so that it sees the SIGHUP. A SIGCONT to a
        # job that is not stopped would discard a stop it is in the middle of
        # (a sanitizer's leak check stops the process at its exit).
        hung_up.append(True)
        try:
            os.killpg(pid, signal.SIGHUP)
            if process_state(pid) == "T":
                os.killpg(pid, signal.SIGCONT)
        except ProcessLookupError:
            pass

    signal.signal(signal.SIGHUP, pass_on_hang_up)
    save("pid", str(pid))
    while True:
        _, status = os.waitpid(pid, os.WUNTRACED)
        if not os.WIFSTOPPED(status):
            break
    code = os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status)
    save("status", str(code))
    if hung_up:
        save("after", "(hung up)")
        return
    take_terminal()
    save("after", stty())
    time.sleep(600)


@unittest.skipUnless(shutil.which("tmux"), "tmux not found (Debian package tmux)")
class PaneTest(unittest.TestCase):
    def start(self, width=80):
        run = Run(temporary_directory(self), width)
        self.addCleanup(run.close)
        return run


class EditingKeys(PaneTest):
    """Each editing key on the age prompt's entry, which starts in column 27;
    P is the prompt, cursor (x, rows below the prompt's row)."""

    def check(self, keys, rows, cursor):
        run = self.start()
        run.pane.send(keys)
        run.pane.expect(run.top, rows, cursor)
        return run

    def test_keys_within_one_row(self):
        P = PROMPT
        cases = [
            ("typing at the end", "42", [P + "42"], (29, 0)),
            ("Backspace deletes before the cursor", "123" + BACKSPACE, [P + "12"], (29, 0)),
            ("Backspace at the start does nothing", BACKSPACE + "7", [P + "7"], (28, 0)),
            ("Del deletes at the cursor", "123" + LEFT * 2 + DEL, [P + "13"], (28, 0)),
            ("Del at the end does nothing", "12" + DEL + "3", [P + "123"], (30, 0)),
            ("Left, then overwrite", "45" + LEFT * 2 + "3", [P + "35"], (28, 0)),
            ("Left at the start and Right at the end do nothing",
             "1" + LEFT * 2 + RIGHT * 2 + "2", [P + "12"], (29, 0)),
            ("SS3 arrows", "12\x1bOD\x1bOD\x1bOC" + "x", [P + "1x"], (29, 0)),
            ("End", "abc" + LEFT * 3 + END + "d", [P + "abcd"], (31, 0)),
            ("End as CSI 4~", "abc" + LEFT * 3 + "\x1b[4~" + "d", [P + "abcd"], (31, 0)),
            ("Ctrl-End erases to the end", "12345" + LEFT * 3 + CTRL_END, [P + "12"], (29, 0)),
            ("Ctrl-E erases to the end", "12345" + LEFT * 3 + "\x05", [P + "12"], (29, 0)),
            # Ins inserts; Left switches insert off, so y overwrites x.
            ("Ins, then Left back to overwrite",
             "1234" + LEFT * 3 + INS + "x" + LEFT + "y", [P + "1y234"], (29, 0)),
            # Column 27 is screen column 28: 8 - 28 mod 8 = 4 blanks.
            ("Tab enters blanks to the editor's stop", TAB + "5", [P + "    5"], (32, 0)),
            ("refused keys change nothing",
             "12" + HOME + UP + "\x1b[5~" + "\x1bOP" + "\x1b[15~" + "\x1b[1;5D" +
             "\x1b[1;3D" + "\x1ba" + "\n" + "\x0b" + "€" + "3", [P + "123"], (30, 0)),
            ("UTF-8 letters of code page 437", "éüß½", [P + "éüß½"], (31, 0)),
            ("Ctrl-Page Down enters the code 1", CTRL_PAGE_DOWN, [P + "☺"], (28, 0)),
        ]
        for name, keys, rows, cursor in cases:
            with self.subTest(name):
                self.check(keys, rows, cursor)

    def test_entry_across_rows(self):
        P = PROMPT
        text = (string.ascii_lowercase * 3)[:60]
        # 53 characters fill columns 27 to 79; the rest go on in column 0.
        run = self.check(text, [P + text[:53], text[53:]], (7, 1))
        # Index 52 is the last column of the row above.
        run.pane.send(LEFT * 8)
        run.pane.expect(run.top, [P + text[:53], text[53:]], (79, 0))
        run.pane.send(RIGHT)
        run.pane.expect(run.top, [P + text[:53], text[53:]], (0, 1))
        # Backspace from index 50 shifts the rest back across the row end.
        run.pane.send(LEFT * 3 + BACKSPACE)
        line = text[:49] + text[50:]
        run.pane.expect(run.top, [P + line[:53], line[53:]], (76, 0))
        # Inserting moves it forward again.
        run.pane.send(INS + "XY")
        line = line[:49] + "XY" + line[49:]
        run.pane.expect(run.top, [P + line[:53], line[53:]], (78, 0))

    def test_the_last_column(self):
        P = PROMPT
        # Typing into it moves on to the next row.
        run = self.check("1" * 53, [P + "1" * 53, ""], (0, 1))
        # Backspace from there blanks it and stays in it.
        run.pane.send(BACKSPACE)
        run.pane.expect(run.top, [P + "1" * 52, ""], (79, 0))
        run.pane.send("Z")
        run.pane.expect(run.top, [P + "1" * 52 + "Z", ""], (0, 1))

    def test_esc_erases_the_entry_and_begins_again(self):
        P = PROMPT
        text = "9" * 60
        run = self.check(text, [P + text[:53], text[53:]], (7, 1))
        # A lone ESC is the Esc key once nothing follows it.
        run.pane.send(ESC)
        run.pane.expect(run.top, [P, ""], (27, 0))
        run.pane.send("41")
        run.pane.expect(run.top, [P + "41", ""], (29, 0))


class NarrowTerminal(PaneTest):
    def test_narrower_than_80_columns_gives_40_column_rows(self):
        run = self.start(width=60)
        rows = run.pane.rows()
        self.assertTrue(all(len(row) <= 40 for row in rows), rows)
        # The rule of 60 dashes wraps after 40.
        dashes = rows.index("-" * 40)
        self.assertEqual(rows[dashes + 1], "-" * 20)
        # 13 characters fill the prompt's row.
        run.pane.send("123456789012345")
        run.pane.expect(run.top, [PROMPT + "1234567890123", "45"], (2, 1))


class Scrolling(PaneTest):
    """Past row 24 the text area scrolls, also in the middle of an entry. The
    same row model drives the display for pipes, which prints every row as a
    line: the terminal's 24 rows up to the cursor's row must be the last 24
    of those lines, whether the terminal is taller than the text area (the
    rows move down the screen) or just as tall (the terminal scrolls)."""

    def rows_on_a_stream(self, keys):
        out = subprocess.run([PROGRAM], input=keys.encode(), capture_output=True,
                             check=True).stdout
        rows = out.decode().split("\n")
        # The input ends at the next prompt, with the break.
        return [row.rstrip() for row in rows[:rows.index("*Break*")]]

    def test_terminal_shows_the_last_24_rows(self):
        # Answers typed ahead, then a long answer that runs past row 24 and
        # is edited back across a row boundary (an entry that keeps its rows:
        # the lines of a stream cannot take back a row); the cursor ends on
        # row 24, at the prompt that refuses it.
        answer = (string.ascii_lowercase * 6)[:150]
        def keys(backspace, left, ins):
            return ("40\rm\r" + "n\r" * 8 + answer + backspace * 10 + left * 30 + ins +
                    "AB\r")
        # The stream's keys are the editor's control codes: 8, 29 and 18.
        expected = self.rows_on_a_stream(keys("\b", "\x1d", "\x12"))[-24:]
        for height in (24, 30):
            with self.subTest(height=height):
                pane = Pane(shlex.join([PROGRAM]), height=height)
                self.addCleanup(pane.close)
                pane.prompt_row()
                pane.send(keys(BACKSPACE, LEFT, INS))
                def screen():
                    x, y = pane.cursor()
                    return pane.rows()[y - 23:y + 1]
                try:
                    wait_for("the scrolled screen", lambda: screen() == expected)
                except AssertionError:
                    self.assertEqual(screen(), expected)


class WaysOut(PaneTest):
    """Every end leaves the terminal's settings exactly as they were."""

    def assert_restored(self, run, status):
        self.assertEqual(run.status(), status)
        self.assertEqual(run.read("after"), run.read("before"))
        self.assertEqual(run.pane.tmux("display", "-p", "#{cursor_flag}").strip(), "1")

    def test_normal_end_under_20(self):
        run = self.start()
        run.pane.send("5" + ENTER)
        run.pane.expect(run.top, [PROMPT + "5", "Sorry, you must be at least 20.", ""], (0, 3))
        self.assert_restored(run, 0)

    def test_break_with_ctrl_c(self):
        run = self.start()
        run.pane.send("12")
        run.pane.expect(run.top, [PROMPT + "12"], (29, 0))
        run.pane.tmux("send-keys", "C-c")  # the terminal's interrupt key
        run.pane.expect(run.top, [PROMPT + "12", "*Break*", ""], (0, 2))
        self.assert_restored(run, 0)

    def test_run_time_stop(self):
        run = self.start()
        # Typed ahead: the answers are taken one entry after the other, and
        # an operand of 1E38 overflows the first numeric adjustment.
        run.pane.send("40\rm\r" + "1E38\r" * 12)
        wait_for("the stop message",
                 lambda: any(row.startswith("Overflow in line ") for row in run.pane.rows()))
        self.assert_restored(run, 0)

    def test_terminating_signals(self):
        for name, sig in [("SIGTERM", signal.SIGTERM), ("SIGHUP", signal.SIGHUP),
                          ("SIGQUIT", signal.SIGQUIT)]:
            with self.subTest(name):
                run = self.start()
                run.pane.send("12")
                run.pane.expect(run.top, [PROMPT + "12"], (29, 0))
                os.kill(run.pid, sig)
                # Ended by that same signal, as the shell sees it.
                self.assert_restored(run, 128 + sig)
                # The entry stays; the cursor went to a fresh row below it.
                self.assertEqual(run.pane.rows()[run.top], PROMPT + "12")

    def test_ctrl_z_then_sigcont(self):
        run = self.start()
        run.pane.send("4")
        run.pane.expect(run.top, [PROMPT + "4"], (28, 0))
        screen = run.pane.rows()[:run.top + 1]
        run.pane.tmux("send-keys", "C-z")  # the terminal's suspend key
        wait_for("the stop", lambda: process_state(run.pid) == "T")
        self.assertEqual(run.pane.stty(), run.read("before"))
        os.kill(run.pid, signal.SIGCONT)
        run.pane.expect(0, screen, (28, run.top))
        run.pane.send("2")
        run.pane.expect(run.top, [PROMPT + "42"], (29, 0))
        run.pane.send(ENTER)
        wait_for("the next question", lambda: run.pane.cursor()[1] > run.top)
        run.pane.tmux("send-keys", "C-c")
        self.assert_restored(run, 0)

    def test_ctrl_z_then_fg_in_a_job_control_shell(self):
        pane = Pane("bash --norc --noprofile -i")
        self.addCleanup(pane.close)
        d = temporary_directory(self)
        wait_for("the shell", lambda: pane.rows()[0] != "")
        pane.send(f"PS1='$ '; clear; {shlex.quote(PROGRAM)}\r")
        top = pane.prompt_row()
        pane.send("4")
        pane.expect(top, [PROMPT + "4"], (28, 0))
        screen = pane.rows()[:top + 1]
        pane.tmux("send-keys", "C-z")
        wait_for("the shell's prompt", lambda: any("Stopped" in row for row in pane.rows()))
        pane.send("fg\r")
        # Drawn again as it was, the entry goes on where it was.
        pane.expect(0, screen, (28, top))
        pane.send("2")
        pane.expect(top, [PROMPT + "42"], (29, 0))
        pane.tmux("send-keys", "C-c")
        pane.expect(top, [PROMPT + "42", "*Break*", "$"], (2, 2))
        # bash puts its own settings back whenever a job stops or ends, so
        # the settings are compared in the tests above, not here.
        pane.send(f"echo $? > {d}/status\r")
        wait_for("the shell", lambda: read_text(f"{d}/status"))
        self.assertEqual(read_text(f"{d}/status"), "0")


class WaysOutOfATwoRowAnswer(PaneTest):
    """With the cursor on the first row of a two-row answer, each way out
    first takes the cursor below the answer's last row: the shell's lines
    come after it, and both rows stay on the screen."""

    def answer_in_a_shell(self):
        """A job-control shell running the program, with 60 characters typed
        and the cursor back on the first row (index 52, the last column)."""
        pane = Pane("bash --norc --noprofile -i")
        self.addCleanup(pane.close)
        wait_for("the shell", lambda: pane.rows()[0] != "")
        pane.send(f"PS1='$ '; clear; {shlex.quote(PROGRAM)}\r")
        top = pane.prompt_row()
        text = "9" * 60
        answer = [PROMPT + text[:53], text[53:]]
        pane.send(text + LEFT * 8)
        pane.expect(top, answer, (79, 0))
        return pane, top, answer

    def program_pid(self, pane):
        program = os.path.realpath(PROGRAM)
        def is_program(pid):
            try:
                return os.readlink(f"/proc/{pid}/exe") == program
            except OSError:
                return False
        return wait_for("the program's process",
                        lambda: next(filter(is_program, descendants(pane.server)), None))

    def expect_shell_below(self, pane, top, answer, line):
        """The answer's rows unchanged, the shell's `line` on a row below them
        and its prompt last."""
        def screen():
            rows = pane.rows()
            below = rows[top + 2:]
            return (rows[top:top + 2] == answer and any(line in row for row in below)
                    and [row for row in below if row][-1] == "$")
        try:
            wait_for(f"'{line}' and the prompt below the answer", screen)
        except AssertionError:
            raise AssertionError(f"screen rows: {pane.rows()[top:]}") from None

    def test_terminating_signals(self):
        for name, sig, line in [("SIGTERM", signal.SIGTERM, "Terminated"),
                                ("SIGHUP", signal.SIGHUP, "Hangup")]:
            with self.subTest(name):
                pane, top, answer = self.answer_in_a_shell()
                os.kill(self.program_pid(pane), sig)
                self.expect_shell_below(pane, top, answer, line)

    def test_ctrl_z_parks_below_the_answer_then_sigcont_draws_it_again(self):
        run = self.start()
        text = "9" * 60
        answer = [PROMPT + text[:53], text[53:]]
        run.pane.send(text + LEFT * 8)
        run.pane.expect(run.top, answer, (79, 0))
        run.pane.tmux("send-keys", "C-z")
        wait_for("the stop", lambda: process_state(run.pid) == "T")
        # Stopped on a fresh row below the answer's last row.
        run.pane.expect(run.top, answer + [""], (0, 2))
        self.assertEqual(run.pane.stty(), run.read("before"))
        os.kill(run.pid, signal.SIGCONT)
        run.pane.expect(run.top, answer, (79, 0))
        run.pane.tmux("send-keys", "C-c")
        self.assertEqual(run.status(), 0)
        self.assertEqual(run.read("after"), run.read("before"))

    def test_ctrl_z_then_fg_in_a_shell(self):
        pane, top, answer = self.answer_in_a_shell()
        screen = pane.rows()[:top + 2]
        pane.tmux("send-keys", "C-z")
        self.expect_shell_below(pane, top, answer, "Stopped")
        pane.send("fg\r")
        # Drawn again as it was, the entry goes on where it was: the 9 in the
        # last column is overwritten.
        pane.expect(0, screen, (79, top))
        pane.send("x")
        pane.expect(top, [answer[0][:-1] + "x", answer[1]], (0, 1))
        pane.tmux("send-keys", "C-c")
        pane.expect(top, [answer[0][:-1] + "x", answer[1], "*Break*", "$"], (2, 3))


class HangUp(unittest.TestCase):
    """The terminal goes away (its window closed) while the program is
    suspended: continued by the shell's SIGHUP and SIGCONT, it ends by SIGHUP."""

    def test_hang_up_while_suspended(self):
        d = temporary_directory(self)
        runner, fd = pty.fork()
        if runner == 0:
            os.execv(sys.executable, [sys.executable, os.path.abspath(__file__), "--job", d,
                                      PROGRAM])
        def reap():
            kill_each(descendants(runner) | {runner})
            os.waitpid(runner, 0)
        self.addCleanup(reap)
        output = bytearray()
        def read_until(probe):
            def step():
                if select.select([fd], [], [], 0.05)[0]:
                    output.extend(os.read(fd, 4096))
                return probe()
            wait_for("the program", step)
        read_until(lambda: output.endswith(b"\x1b[?25h"))
        # The runner writes the pid once it has forked; the program may have
        # drawn its screen before that.
        pid = int(wait_for("the program's pid", lambda: read_text(os.path.join(d, "pid"))))
        os.write(fd, b"\x1a")  # the terminal's suspend key
        read_until(lambda: process_state(pid) == "T")
        os.close(fd)
        wait_for("the program's end", lambda: read_text(os.path.join(d, "after")))
        self.assertEqual(read_text(os.path.join(d, "status")), str(128 + signal.SIGHUP))


class Transcript(unittest.TestCase):
    """The bytes sent for each key, through a pseudo-terminal of 80 columns.
    Positions: the prompt's row r, the entry from column 27."""

    def setUp(self):
        pid, fd = pty.fork()
        if pid == 0:
            os.execv(PROGRAM, [PROGRAM])
        self.pid, self.fd = pid, fd
        self.buffer = b""

    def tearDown(self):
        os.close(self.fd)
        try:
            ended, _ = os.waitpid(self.pid, os.WNOHANG)
        except ChildProcessError:  # the test has waited for its end
            return
        if not ended:
            kill_each([self.pid])
            os.waitpid(self.pid, 0)

    def read_some(self):
        ready, _, _ = select.select([self.fd], [], [], 0.05)
        if ready:
            try:
                data = os.read(self.fd, 4096)
            except OSError:  # EIO: the program has closed the terminal
                data = b""
            if not data:
                return False
            self.buffer += data
        return True

    def reply(self, length):
        deadline = time.monotonic() + TIMEOUT
        while len(self.buffer) < length and time.monotonic() < deadline:
            if not self.read_some():
                break
        data, self.buffer = self.buffer[:length], self.buffer[length:]
        return data

    def start(self):
        def opening_done():
            self.read_some()
            return self.buffer.endswith(terminal_bytes("years? <underline><show>"))
        wait_for("the first key wait", opening_done)
        self.assertTrue(self.buffer.startswith(terminal_bytes("<home><clear><hide>")))
        self.buffer = b""

    def type(self, keys, expected):
        """Types `keys` and expects the reply `expected`, written with tokens;
        returns the reply's length in bytes."""
        os.write(self.fd, keys.encode())
        length = len(terminal_bytes(expected))
        self.assertEqual(readable(self.reply(length)), expected, f"after {readable(keys.encode())}")
        return length

    def test_bytes_per_key(self):
        self.start()
        self.assertEqual(self.type("4", "4"), 1)  # typed at the end: the glyph only
        self.type("2", "2")
        self.type(LEFT, "<bs>")  # one column left: BS
        self.type(INS, "<block>")  # insert mode: a block cursor
        # "472": a tail of one is written again from the cursor, and BS goes
        # back: shorter than inserting a blank (ICH) for the glyph.
        self.type("7", "72<bs>")
        self.type(HOME, "<bell>")  # refused
        # Backspace: one column left, and the terminal deletes the cell there
        # (DCH), moving the tail itself; all at the cursor, which stays shown.
        self.type(BACKSPACE, "<bs><delete>")
        # End switches insert off. Writing the one cell in between again is
        # shorter than a move.
        self.type(END, "2<underline>")
        self.type("56789", "56789")
        self.type(LEFT * 5, "<bs>" * 5)
        self.type(INS, "<block>")
        # An insert before a tail of five: the terminal inserts a blank (ICH),
        # moving the tail itself, and the glyph goes in.
        inserted = self.type("x", "<insert>x")
        self.type(END, "<right 5><underline>")
        # "42x56789" ends in column 34: 44 more reach column 78, and the
        # character in column 79 is followed by the line advance.
        self.type("a" * 44, "a" * 44)
        self.assertEqual(self.type("b", "b<cr><lf>"), 3)
        self.type("c", "c")
        self.type(LEFT, "<cr>")
        self.type(LEFT, "<up><right 79>")  # up to the last column of row r
        self.type(RIGHT, "<cr><lf>")  # to the next row start: CR LF
        # Ctrl-C: "*Break*" on a new row, the end's new line, and the
        # terminal's own cursor, visible, back.
        self.type("\x03", "<cr><lf>*Break*<cr><lf><normal><show>")
        _, status = os.waitpid(self.pid, 0)
        self.assertEqual(os.waitstatus_to_exitcode(status), 0)
        print(f"\nbytes per typed character at the end of a line: 1; "
              f"insert before a tail of 5: {inserted}", file=sys.stderr)

    def test_a_glyph_in_the_last_column_then_the_cursor_back_onto_it(self):
        self.start()
        self.type("1" * 52, "1" * 52)  # columns 27 to 78
        self.type(LEFT, "<bs>")
        self.type(INS, "<block>")
        # X goes in before the last 1, which moves into the last column. The
        # terminal moves it there itself (ICH: the last column held a blank),
        # so no glyph is written in the last column, where a terminal's cursor
        # would stay with a wrap pending (and a relative move from there
        # counts from the last column in xterm, from one further right in
        # tmux): the cursor stands behind X, on the 1, at once.
        self.type("X", "<insert>X")

    def test_enter_from_the_upper_row_of_a_two_row_entry(self):
        self.start()
        self.type("a" * 60, "a" * 53 + "<cr><lf>" + "a" * 7)
        # Back to index 52, the last column of the upper row: BS to column 1,
        # CR to column 0, and from there up and right.
        self.type(LEFT * 8, "<bs>" * 6 + "<cr><up><right 79>")
        # The reply goes on from a row start below the entry, reached as
        # output goes down (CR, line feeds), so the cursor stays shown; the
        # line advance comes from the entry's last row.
        self.type(ENTER, "<cr><lf><lf>?Redo from start<cr><lf>"
                         "What is your age in years? ")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--job":
        scripted.default_signal_actions()
        run_job(sys.argv[2], sys.argv[3])
        sys.exit(0)
    PROGRAM = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else None
    scripted.main(__doc__)
