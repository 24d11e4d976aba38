#!/usr/bin/env python3
"""Peak memory of a run with many refused answers: the plain run beside the
same run with every option that reads what the run did, side by side, and
their ratio.

    bench/refusal_memory.py [PATH-TO-LIFEEXP] [REFUSALS]

The input is REFUSALS refused age answers (10,000,000 unless given), each a
different line ("x0", "x1", ...), then a complete run. The plain run is the
program without options; the other adds --report (to a file), --summary and
--transcript (to /dev/null, so that no disk fills). What the options keep of
the refused lines is bounded (the first ten of a question and a count), so
the goal is a ratio of at most 2 however many lines are refused; the script
exits 1 when the ratio is over it. Peak memory is the process's VmHWM as it
exits (bench/traced_run.py), or the rusage peak where ptrace is not allowed.
"""

import os
import sys
import tempfile

import traced_run

HERE = os.path.dirname(os.path.abspath(__file__))
GOAL = 2.0
# The answers of a complete run after the refusals (a man of 40).
COMPLETE_RUN = (b"40\nm\nyes\n85\n70\nno\nno\n1\n20\n.5\n0\nnever\n9\nyes\n12\nno\nno\n"
                b"no\nsedentary\nurban\nno\n0\n0\n0\nno\n0\n")


def write_input(path, refusals):
    with open(path, "wb") as f:
        chunk = []
        for n in range(refusals):
            chunk.append(b"x%d\n" % n)
            if len(chunk) == 100_000:
                f.write(b"".join(chunk))
                chunk.clear()
        f.write(b"".join(chunk) + COMPLETE_RUN)


def peak_kib(argv, stdin_path):
    """The run's peak resident set in KiB, and its exit status."""
    try:
        return traced_run.peak_at_exit(argv, stdin_path, dict(os.environ))
    except traced_run.TraceUnavailable:
        pass
    pid = os.fork()
    if pid == 0:
        os.dup2(os.open(stdin_path, os.O_RDONLY), 0)
        os.dup2(os.open(os.devnull, os.O_WRONLY), 1)
        os.execv(argv[0], argv)
    _, status, usage = os.wait4(pid, 0)
    return usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                              os.path.join(HERE, "..", "build", "lifeexp"))
    refusals = int(sys.argv[2]) if len(sys.argv) > 2 else 10_000_000
    with tempfile.TemporaryDirectory(prefix="lifeexp-refusals-") as tmp:
        stdin_path = os.path.join(tmp, "input")
        write_input(stdin_path, refusals)
        report = os.path.join(tmp, "report.json")
        runs = [("plain", [program]),
                ("--report --summary --transcript",
                 [program, "--report=" + report, "--summary", "--transcript=" + os.devnull])]
        peaks = []
        print(f"{refusals:,} refused answers, then a complete run ({program})")
        for name, argv in runs:
            peak, code = peak_kib(argv, stdin_path)
            if code != 0:
                sys.exit(f"{name}: exit status {code}")
            peaks.append(peak)
            print(f"  {name:<34} peak resident {peak:>9,} KiB")
        print(f"  report: {os.path.getsize(report):,} bytes")
    ratio = peaks[1] / peaks[0]
    print(f"  ratio {ratio:.2f} (goal: at most {GOAL:g})")
    sys.exit(0 if ratio <= GOAL else 1)


if __name__ == "__main__":
    main()
