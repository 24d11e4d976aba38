"""The built program on a terminal, for the scripts that drive it there:
waiting with a deadline, the terminal's bytes written with readable tokens,
one tmux server per pane, and the end of everything a case started, each
process killed by its own id."""

import os
import re
import signal
import subprocess
import time

PROMPT = "What is your age in years? "  # 27 cells: the entry starts in column 27
# How long a case waits for what it expects before it fails. Only a failing
# case waits it out; on a loaded two-core CI machine with the suite running in
# parallel, starting a job in a new tmux pane has taken over 10 s.
TIMEOUT = 30.0


# The terminal's controls as the transcripts write them: <left 5> for
# ESC[5D, <left> for ESC[D, <insert 2> for ESC[2@ (ICH), <delete> for ESC[P
# (DCH), <bs> for BS, <el> and <ed> for erasing the rest of the row (EL) and
# of the screen (ED), and so on.
CONTROLS = {
    "hide": "\x1b[?25l", "show": "\x1b[?25h", "home": "\x1b[H", "clear": "\x1b[2J",
    "underline": "\x1b[3 q", "block": "\x1b[1 q", "normal": "\x1b[0 q",
    "cr": "\r", "lf": "\n", "bs": "\b", "bell": "\a", "el": "\x1b[K", "ed": "\x1b[J",
}
MOVES = {"up": "A", "down": "B", "right": "C", "left": "D", "insert": "@", "delete": "P"}


def readable(data):
    """The bytes a terminal was sent, with every control as its token."""
    names = {code: name for name, code in CONTROLS.items()}
    letters = {letter: name for name, letter in MOVES.items()}
    def token(match):
        whole = match.group(0)
        if whole in names:
            return f"<{names[whole]}>"
        count, letter = match.group(1), match.group(2)
        if letter in letters and count is not None and count.isdigit():
            return f"<{letters[letter]} {count}>"
        if letter in letters and count == "":
            return f"<{letters[letter]}>"
        return "<" + whole.encode("unicode_escape").decode() + ">"
    text = data.decode("utf-8", "backslashreplace")
    return re.sub(r"\x1b\[([0-9;?]*) ?([@-~])|[\x00-\x1f\x7f]", token, text)


def terminal_bytes(transcript):
    """The bytes of a transcript written with tokens."""
    def control(match):
        name, count = match.group(1), match.group(2)
        if name in MOVES:
            return "\x1b[" + (count or "") + MOVES[name]
        if name in CONTROLS and count is None:
            return CONTROLS[name]
        raise ValueError(f"unknown token {match.group(0)}")
    return re.sub(r"<([a-z]+)(?: (\d+))?>", control, transcript).encode("utf-8")


def process_state(pid):
    """The state letter of /proc/PID/stat ("T": stopped by a signal), or None
    once the process is gone."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return None


# The call the program's key wait sleeps in: poll, or select in a build
# configured with -DLIFEEXP_KEY_WAIT=select (CTest passes the setting on).
KEY_WAIT_CALL = os.environ.get("LIFEEXP_KEY_WAIT") or "poll"


def blocked_in_key_wait(pid):
    """Whether the process sleeps in the key wait's call (KEY_WAIT_CALL): the
    kernel's function for it is do_sys_poll or do_select. Its writes poll too,
    but only while the terminal takes no more."""
    try:
        with open(f"/proc/{pid}/wchan") as wchan:
            return KEY_WAIT_CALL in wchan.read()
    except OSError:
        return False


def parents():
    """Each running process's parent: {pid: ppid}."""
    found = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open(f"/proc/{name}/stat") as stat:
                    found[int(name)] = int(stat.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                pass
    return found


def descendants(pid):
    """The processes below `pid`, however deep."""
    parent_of = parents()
    tree, below = set(), {pid}
    while below:
        tree |= below
        below = {child for child, parent in parent_of.items() if parent in below}
    return tree - {pid}


def kill_each(pids):
    """SIGKILL to each process by its own id, so that nothing a case started
    outlives it (a job in its own process group, a program stopped, or one
    spinning at its exit)."""
    for pid in pids:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls `probe` until it returns a true value; fails naming `what`."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.01)


class Pane:
    """One tmux server with one pane, run by `command` in a shell."""

    count = 0

    def __init__(self, command, width=80, height=30):
        Pane.count += 1
        self.socket = f"lifeexp-test-{os.getpid()}-{Pane.count}"
        env = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8")
        self.env = env
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", str(width), "-y",
                  str(height), command)
        self.server = int(self.tmux("display", "-p", "#{pid}"))
        self.tty = self.tmux("display", "-p", "#{pane_tty}").strip()

    def tmux(self, *args):
        return subprocess.run(["tmux", "-u", "-L", self.socket, *args], env=self.env,
                              check=True, capture_output=True, text=True).stdout

    def close(self):
        """Ends the server and everything in its pane. The pane's processes
        are killed first, by id: a hang-up from the server's end would be one
        more way out, run at every case's end, unchecked."""
        kill_each(descendants(self.server))
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)
        try:
            wait_for("the tmux server's end",
                     lambda: process_state(self.server) in (None, "Z"))
        except AssertionError:
            kill_each([self.server])
            raise

    def send(self, text):
        """Types `text` as the terminal's bytes (UTF-8 for letters)."""
        data = text.encode("utf-8")
        self.tmux("send-keys", "-H", *[f"{b:02x}" for b in data])

    def rows(self):
        return [row.rstrip() for row in self.tmux("capture-pane", "-p").split("\n")]

    def cursor(self):
        x, y = self.tmux("display", "-p", "#{cursor_x},#{cursor_y}").split(",")
        return int(x), int(y)

    def prompt_row(self):
        """The row of the (last) age prompt, once it is on the screen."""
        def probe():
            rows = self.rows()
            found = [i for i, row in enumerate(rows) if row.startswith(PROMPT.rstrip())]
            return (found[-1] + 1) if found else None
        return wait_for("the age prompt", probe) - 1

    def expect(self, top, rows, cursor):
        """The rows from `top` on and the cursor (x, rows below `top`)."""
        expected = ([row.rstrip() for row in rows], (cursor[0], top + cursor[1]))
        def state():
            return (self.rows()[top:top + len(rows)], self.cursor())
        try:
            wait_for("the expected screen", lambda: state() == expected)
        except AssertionError:
            actual = state()
            raise AssertionError(f"screen rows/cursor\n  got:      {actual}\n"
                                 f"  expected: {expected}") from None

    def stty(self):
        return subprocess.run(["stty", "-g", "-F", self.tty], check=True,
                              capture_output=True, text=True).stdout.strip()
