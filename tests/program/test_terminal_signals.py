#!/usr/bin/env python3
"""lifeexp on a pseudo-terminal, ended and woken by signals, and taking the
terminal's control sequences whole at its key wait.

Each case runs the built program as the session leader of a pseudo-terminal
of its own (or under a leader that passes nothing on), sends it signals while
it waits for a key or while its output is blocked, and compares the
terminal's settings (`stty -g`) before the run and after it, and the last
bytes the terminal was sent (the normal cursor).

Usage: test_terminal_signals.py PATH-TO-LIFEEXP
"""

import fcntl
import os
import resource
import select
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest

import scripted
from pty_run import PtyRun, stty
from terminal import (KEY_WAIT_CALL, TIMEOUT, Pane, blocked_in_key_wait, process_state, readable,
                      terminal_bytes, wait_for)

OPENING_END = terminal_bytes("years? <underline><show>")
NORMAL_CURSOR = terminal_bytes("<normal><show>")

# Every signal whose default action ends the process, but SIGINT (the break),
# SIGPIPE and SIGXFSZ (ignored: the write fails instead) and SIGKILL.
ASYNCHRONOUS = [signal.SIGHUP, signal.SIGQUIT, signal.SIGTERM, signal.SIGUSR1, signal.SIGUSR2,
                signal.SIGALRM, signal.SIGVTALRM, signal.SIGPROF, signal.SIGXCPU, signal.SIGIO,
                signal.SIGPWR, signal.SIGSTKFLT, signal.SIGRTMIN, signal.SIGRTMIN + 7,
                signal.SIGRTMAX]
FAULTS = [signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE, signal.SIGILL, signal.SIGTRAP,
          signal.SIGSYS, signal.SIGABRT]


def wait_for_key(run):
    """Until the program waits for the age."""
    run.read_until("the first key wait", lambda out: out.endswith(OPENING_END))


class KeyWaitCall(unittest.TestCase):
    def test_the_key_wait_is_the_call_the_build_chose(self):
        # poll(), or select() in a build that asks for it: a build with the
        # other call sleeps in it here instead.
        run = PtyRun(self)
        wait_for_key(run)
        wait_for(f"the key wait in {KEY_WAIT_CALL}()",
                 lambda: blocked_in_key_wait(run.process.pid))


class FatalSignals(unittest.TestCase):
    def end_by(self, sig):
        run = PtyRun(self)
        wait_for_key(run)
        run.type(b"12", b"12")
        # Back in the key wait, not still inside the echo's write (a signal
        # there ends the run at once, without the move to a fresh row).
        wait_for("the key wait", lambda: blocked_in_key_wait(run.process.pid))
        os.kill(run.process.pid, sig)
        self.assertEqual(run.status(), 128 + sig)
        run.read_some(0.05)
        self.assertEqual(stty(run.follower), run.before)
        self.assertTrue(run.output.endswith(NORMAL_CURSOR), readable(run.output[-40:]))
        return run

    def test_every_terminating_signal_puts_the_terminal_back_and_ends_by_it(self):
        for sig in ASYNCHRONOUS:
            with self.subTest(signal.Signals(sig).name if sig < signal.SIGRTMIN else sig):
                run = self.end_by(sig)
                # Acted on at the key wait: the cursor first went to a fresh
                # row below the entry.
                self.assertIn(terminal_bytes("12<cr><lf><normal><show>"), run.output)

    def test_faults_and_abort_put_the_terminal_back_and_end_by_their_signal(self):
        for sig in FAULTS:
            with self.subTest(signal.Signals(sig).name):
                self.end_by(sig)

    def test_a_terminating_signal_ends_the_run_while_its_output_is_blocked(self):
        for sig in [signal.SIGTERM, signal.SIGHUP, signal.SIGUSR1]:
            with self.subTest(signal.Signals(sig).name):
                run = PtyRun(self)
                wait_for_key(run)
                # Answers refused one after the other, and the terminal reads
                # nothing of the output: the program blocks writing it.
                os.set_blocking(run.master, False)
                deadline = time.monotonic() + TIMEOUT
                while time.monotonic() < deadline:
                    try:
                        os.write(run.master, b"x\r" * 512)
                    except BlockingIOError:
                        break
                time.sleep(0.3)
                self.assertGreater(struct.unpack("i", fcntl.ioctl(
                    run.master, termios.FIONREAD, b"\0\0\0\0"))[0], 0)
                self.assertIsNone(run.process.poll())
                started = time.monotonic()
                os.kill(run.process.pid, sig)
                while run.process.poll() is None and time.monotonic() - started < TIMEOUT:
                    time.sleep(0.001)
                elapsed = time.monotonic() - started
                self.assertIsNotNone(run.process.poll(), "still blocked")
                self.assertEqual(run.status(), 128 + sig)
                self.assertEqual(stty(run.follower), run.before)
                print(f"\n{signal.Signals(sig).name} to exit with output blocked: "
                      f"{elapsed * 1000:.0f} ms", file=sys.stderr)


class KeyWait(unittest.TestCase):
    def test_a_control_sequence_or_string_is_one_refused_key(self):
        cases = [
            ("CSI of 200 parameter bytes", b"\x1b[" + b"1" * 200 + b"m"),
            ("SS3 with a modifier", b"\x1bO2P"),
            ("OSC to BEL", b"\x1b]0;hello\a"),
            ("DCS to ST", b"\x1bP1$rpayload\x1b\\"),
            ("X10 mouse report", b"\x1b[M !!"),
            # Bounded by time: the key source stops waiting for its end.
            ("OSC that never ends", b"\x1b]0;hello"),
        ]
        for name, keys in cases:
            with self.subTest(name):
                run = PtyRun(self)
                wait_for_key(run)
                run.type(keys, b"\a")  # the refusal, and not a byte typed
                time.sleep(0.1)
                run.type(b"5", b"5")


    def test_a_sequence_that_comes_slowly_is_still_one_key(self):
        # As over a slow serial line or ssh session: the wait for the rest
        # counts from the last byte, not the first (60 bytes 3 ms apart take
        # well over the 50 ms that a lone ESC is given).
        run = PtyRun(self)
        wait_for_key(run)
        start = len(run.output)
        for byte in b"\x1b]0;" + b"t" * 55 + b"\a":
            os.write(run.master, bytes([byte]))
            time.sleep(0.003)
        run.read_until("the refusal", lambda out: out[start:] == b"\a")
        time.sleep(0.1)
        run.type(b"5", b"5")

    def test_a_control_byte_inside_a_sequence_is_a_key_of_its_own(self):
        run = PtyRun(self)
        wait_for_key(run)
        # Ctrl-A types the character of code 1; the rest of the sequence is
        # one refused key, and its final byte is not typed.
        run.type(b"\x1b[1\x01m", "\u263a".encode() + b"\a")
        time.sleep(0.1)
        run.type(b"5", b"5")


class OtherSignals(unittest.TestCase):
    def test_a_stream_of_signals_does_not_hold_back_a_lone_esc(self):
        run = PtyRun(self)
        wait_for_key(run)
        run.type(b"12", b"12")
        stop = threading.Event()

        def keep_signalling():
            while not stop.is_set():
                os.kill(run.process.pid, signal.SIGCONT)
                time.sleep(0.005)

        signaller = threading.Thread(target=keep_signalling)
        start = len(run.output)
        os.write(run.master, b"\x1b")
        signaller.start()
        try:
            # The entry is erased while the signals keep coming.
            run.read_until("the Esc key", lambda out: out[start:].endswith(
                terminal_bytes("<bs><bs><el>")))
            self.assertFalse(stop.is_set())
        finally:
            stop.set()
            signaller.join()
        run.type(b"5", b"5")

    def test_sigcont_without_a_stop_changes_nothing(self):
        run = PtyRun(self)
        wait_for_key(run)
        raw = stty(run.follower)
        start = len(run.output)
        os.kill(run.process.pid, signal.SIGCONT)
        time.sleep(0.3)
        run.read_some()
        self.assertEqual(readable(run.output[start:]), "")
        run.type(b"4", b"4")
        self.assertEqual(stty(run.follower), raw)

    def test_sigcont_after_a_stop_takes_the_terminal_back(self):
        run = PtyRun(self)
        wait_for_key(run)
        run.type(b"4", b"4")
        raw = stty(run.follower)
        os.kill(run.process.pid, signal.SIGSTOP)
        wait_for("the stop", lambda: process_state(run.process.pid) == "T")
        # As a shell does when it takes the terminal back from a stopped job.
        subprocess.run(["stty", run.before], stdin=run.follower, check=True)
        start = len(run.output)
        os.kill(run.process.pid, signal.SIGCONT)
        run.read_until("the screen drawn again", lambda out: out[start:].endswith(
            terminal_bytes("years? 4<underline><show>")))
        self.assertTrue(run.output[start:].startswith(terminal_bytes("<home><clear>")))
        self.assertEqual(stty(run.follower), raw)
        run.type(b"2", b"2")

    def test_signals_found_ignored_stay_ignored(self):
        ignored = [signal.SIGINT, signal.SIGTSTP, signal.SIGHUP, signal.SIGTERM]
        run = PtyRun(self, ignored=ignored)
        wait_for_key(run)
        for sig in ignored:
            os.kill(run.process.pid, sig)
        time.sleep(0.3)
        run.read_some()
        self.assertEqual(process_state(run.process.pid), "S")
        self.assertTrue(run.output.endswith(OPENING_END), readable(run.output[-60:]))
        os.write(run.master, b"5\r")
        self.assertEqual(run.status(), 0)
        self.assertIn(b"you must be at least 20.", run.output)
        self.assertTrue(run.output.endswith(NORMAL_CURSOR))
        self.assertEqual(stty(run.follower), run.before)

    def test_an_ignored_interrupt_stays_ignored_on_a_pipe(self):
        def start():
            signal.signal(signal.SIGINT, signal.SIG_IGN)
        process = subprocess.Popen([scripted.PROGRAM], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, preexec_fn=start)
        self.addCleanup(process.kill)
        wait_for("the age prompt", lambda: process_state(process.pid) == "S")
        time.sleep(0.1)
        os.kill(process.pid, signal.SIGINT)
        out, _ = process.communicate(b"19\n", timeout=TIMEOUT)
        self.assertTrue(out.endswith(b"years? 19\nSorry, you must be at least 20.\n\n"), out)
        self.assertEqual(process.returncode, 0)


@unittest.skipUnless(shutil.which("tmux"), "tmux not found (Debian package tmux)")
class Resize(unittest.TestCase):
    """The row width stays what it was at start-up; a resize draws the screen
    again from the model, so that keys typed while the terminal was narrower
    leave the right rows once it is wide again."""

    def test_narrower_then_wider_again_shows_the_rows(self):
        pane = Pane(shlex.quote(scripted.PROGRAM), width=80, height=30)
        self.addCleanup(pane.close)
        pane.prompt_row()
        # The mother's age prompt is 31 cells: 49 of the 60 x fill its row.
        pane.send("40\rm\rn\r" + "x" * 60)
        wait_for("the entry's second row", lambda: pane.cursor()[0] == 11)
        pane.tmux("resize-window", "-x", "50")
        wait_for("the narrower terminal",
                 lambda: pane.tmux("display", "-p", "#{window_width}").strip() == "50")
        # Back onto the first row, past the narrower terminal's edge.
        pane.send("\x1b[D" * 20 + "ABC")
        wait_for("the keys", lambda: any("ABC" in row for row in pane.rows()))
        pane.tmux("resize-window", "-x", "80")
        # The model's 24 rows as the stream shows them for the line typed straight.
        out = scripted.run(stdin=b"40\nm\nn\n" + b"x" * 40 + b"ABC" + b"x" * 17).stdout
        lines = out.decode().split("\n")
        end = next(i for i, line in enumerate(lines) if line.startswith("What is/was")) + 2
        expected = ([line.rstrip() for line in lines[end - 24:end]] + [""] * 6, (74, 22))
        state = lambda: (pane.rows()[:30], pane.cursor())
        try:
            wait_for("the rows drawn again", lambda: state() == expected)
        except AssertionError:
            self.assertEqual(state(), expected)

    def test_below_40_columns_every_cell_shown_is_the_models(self):
        # Resized below 40 columns the rows are shown cut at the edge, where
        # the terminal would otherwise wrap them into the rows below.
        pane = Pane(shlex.quote(scripted.PROGRAM), width=80, height=30)
        self.addCleanup(pane.close)
        top = pane.prompt_row()
        pane.send("4" * 50)
        wait_for("the typed digits", lambda: pane.cursor() == (77, top))
        pane.tmux("resize-window", "-x", "30")
        wait_for("the narrower terminal",
                 lambda: pane.tmux("display", "-p", "#{window_width}").strip() == "30")
        pane.send("\x1b[D" * 50 + "Q")
        # The model's rows, as a stream shows them for the same keys.
        out = scripted.run(stdin=b"Q" + b"4" * 49).stdout.decode()
        lines = out.split("\n")
        prompt = next(i for i, line in enumerate(lines) if line.startswith("What is your age"))
        expected = ([line[:30].rstrip() for line in lines[:prompt + 1]] +
                    [""] * (30 - prompt - 1), (28, prompt), "1")
        state = lambda: (pane.rows()[:30], pane.cursor(),
                         pane.tmux("display", "-p", "#{cursor_flag}").strip())
        try:
            wait_for("the rows cut", lambda: state() == expected)
        except AssertionError:
            self.assertEqual(state(), expected)


def lead_without_passing_on(program, status_path):
    """A session leader, as a terminal window's shell is, that runs `program`
    in the foreground and passes no SIGHUP on when the terminal hangs up."""
    signal.signal(signal.SIGHUP, signal.SIG_IGN)
    pid = os.fork()
    if pid == 0:
        os.setpgid(0, 0)
        signal.signal(signal.SIGTTOU, signal.SIG_IGN)
        os.tcsetpgrp(0, os.getpgrp())
        signal.signal(signal.SIGTTOU, signal.SIG_DFL)
        signal.signal(signal.SIGHUP, signal.SIG_DFL)
        os.execv(program, [program])
    _, status = os.waitpid(pid, 0)
    code = os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status)
    with open(status_path + ".tmp", "w") as f:
        f.write(str(code))
    os.rename(status_path + ".tmp", status_path)


class HangUp(unittest.TestCase):
    def test_a_hang_up_ends_the_run_by_sighup_though_no_one_sends_it(self):
        directory = tempfile.mkdtemp(prefix="lifeexp-hangup-")
        status_path = os.path.join(directory, "status")
        master, follower = os.openpty()

        def start():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        leader = subprocess.Popen(
            [sys.executable, os.path.abspath(__file__), "--lead", scripted.PROGRAM, status_path],
            stdin=follower, stdout=follower, stderr=subprocess.DEVNULL, preexec_fn=start)
        os.close(follower)
        self.addCleanup(lambda: (leader.kill(), leader.wait()))
        output = b""

        def opening_done():
            nonlocal output
            if select.select([master], [], [], 0.02)[0]:
                output += os.read(master, 4096)
            return output.endswith(OPENING_END)

        wait_for("the first key wait", opening_done)
        os.close(master)
        wait_for("the program's end", lambda: os.path.exists(status_path))
        with open(status_path) as f:
            self.assertEqual(f.read(), str(128 + signal.SIGHUP))


    def test_with_sighup_ignored_a_hang_up_is_input_that_cannot_be_read(self):
        # As under nohup: the hang-up ends the run with status 1, not by the
        # signal, and the line on standard error names the read's EIO.
        errors = tempfile.TemporaryFile()
        self.addCleanup(errors.close)
        run = PtyRun(self, ignored=[signal.SIGHUP], stderr=errors)
        wait_for_key(run)
        run.type(b"4", b"4")
        os.close(run.master)
        run.process.wait(timeout=TIMEOUT)
        self.assertEqual(run.process.returncode, 1)
        errors.seek(0)
        self.assertEqual(errors.read(), b"lifeexp: cannot read input: Input/output error\n")


class FileSizeLimit(unittest.TestCase):
    def test_a_file_size_limit_is_an_output_failure(self):
        golden = scripted.Golden("woman_50_lifestyle_example")
        path = os.path.join(tempfile.mkdtemp(prefix="lifeexp-fsize-"), "out")

        def start():
            resource.setrlimit(resource.RLIMIT_FSIZE, (2000, 2000))

        with open(path, "wb") as out:
            run = subprocess.run([scripted.PROGRAM], input=golden.input, stdout=out,
                                 stderr=subprocess.PIPE, preexec_fn=start, timeout=TIMEOUT)
        self.assertEqual(run.stderr, b"lifeexp: cannot write output: File too large\n")
        self.assertEqual(run.returncode, 1)
        with open(path, "rb") as f:
            self.assertEqual(f.read(), golden.output[:2000])


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--lead":
        lead_without_passing_on(sys.argv[2], sys.argv[3])
        sys.exit(0)
    scripted.main(__doc__)
