"""Shared by the scripts that run the built program with options: the
program's path, one run through pipes, the golden runs of data/, and the
main function that reports skipped tests to CTest."""

import json
import os
import signal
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


SCHEMA_PATH = os.path.join(ROOT, "doc", "lifeexp-report.schema.json")
QUESTIONS_SCHEMA_PATH = os.path.join(ROOT, "doc", "lifeexp-questions.schema.json")
VALIDATOR = os.path.join(HERE, "validate_report.py")

# Every report that a test has read, (name, report): main() validates them
# all against the schema once the tests have run.
REPORTS = []


def load_report(output, name):
    """The report that ends `output` (the whole of it, or what follows the
    run's own lines on standard output), recorded for the schema check."""
    start = 0 if output.startswith(b"{") else output.rindex(b"\n{\n") + 1
    report = json.loads(output[start:])
    REPORTS.append((name, report))
    return report


def schema_errors(reports, schema=SCHEMA_PATH):
    """{name: [error, ...]} for [(name, report), ...] against `schema` (the
    report's unless told) from validate_report.py, with this interpreter's
    jsonschema or else the system's (Debian's python3-jsonschema belongs to
    /usr/bin/python3); None when neither has it."""
    for python in (sys.executable, "/usr/bin/python3"):
        if not os.path.exists(python):
            continue
        checked = subprocess.run([python, VALIDATOR, schema], capture_output=True,
                                 input=json.dumps(reports).encode(), timeout=120)
        if checked.returncode == 77:
            continue
        if checked.returncode != 0:
            raise RuntimeError(checked.stderr.decode())
        return json.loads(checked.stdout)
    return None


class EveryReportIsValid(unittest.TestCase):
    """Run by main() after the script's own tests: every report read by
    load_report is valid against the report's schema."""

    def runTest(self):
        if not REPORTS:
            return
        errors = schema_errors(REPORTS)
        if errors is None:
            self.skipTest("python3-jsonschema not found (Debian package python3-jsonschema)")
        for name, found in errors.items():
            with self.subTest(report=name):
                self.assertEqual(found, [])


def default_signal_actions():
    """The terminal's signals back to their default actions for the programs
    the tests start, as a terminal window gives its shell. A script started
    in the background of a non-interactive shell inherits SIGINT and SIGQUIT
    ignored (nohup: SIGHUP), every program it runs would keep them ignored,
    and the cases of Ctrl-C and hang-ups would test nothing but that."""
    signal.signal(signal.SIGINT, signal.default_int_handler)
    for name in ("SIGHUP", "SIGQUIT", "SIGTERM"):
        signal.signal(getattr(signal, name), signal.SIG_DFL)


def main(doc):
    """Runs the tests of the calling script; 77 (CTest's skip code) when some
    could not run here and the rest passed."""
    global PROGRAM
    default_signal_actions()
    if len(sys.argv) < 2:
        sys.exit(doc)
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    result = unittest.main(module="__main__", verbosity=2, exit=False).result
    # Then the reports that those tests read, all at once.
    schema = unittest.TextTestRunner(verbosity=2).run(EveryReportIsValid())
    result.failures += schema.failures
    result.errors += schema.errors
    result.skipped += schema.skipped
    if not result.wasSuccessful():
        sys.exit(1)
    if result.skipped:
        reasons = sorted({reason for _, reason in result.skipped})
        print(f"skipped {len(result.skipped)} tests: {'; '.join(reasons)}")
        sys.exit(77)
