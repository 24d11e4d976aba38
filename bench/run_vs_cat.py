#!/usr/bin/env python3
"""A whole scripted run of the questionnaire next to cat of the same
transcript: each repeated N times, wall time and peak resident memory side by
side, with the ratios.

    bench/run_vs_cat.py [path/to/lifeexp] [N]

Two inputs are measured: a complete run (every question answered once) and
the same run after 5000 refused age answers, so that line entry and refusals
dominate. cat copies the transcript that the run writes, read from a file, to
/dev/null, as the run writes its own to /dev/null.

Time is measured on direct spawns. Peak memory comes from GNU time (%M),
because a child spawned by python would count python's own pages as its peak:
the kernel carries the peak of the image it replaces across exec.
"""
import os
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FULL_INPUT = os.path.join(ROOT, "tests", "program", "data", "woman_50_lifestyle_example.in")
GNU_TIME = "/usr/bin/time"
CAT = "/bin/cat"


def spawn(argv, stdin_path, stdout_path):
    """Runs argv once; returns (seconds, exit status)."""
    fin = os.open(stdin_path, os.O_RDONLY)
    fout = os.open(stdout_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, fin, 0),
                                       (os.POSIX_SPAWN_DUP2, fout, 1)])
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    os.close(fin)
    os.close(fout)
    return elapsed, os.waitstatus_to_exitcode(status)


def peak_memory(argv, stdin_path, tmp):
    """The largest peak resident set of a few runs, in KiB, by GNU time."""
    report = os.path.join(tmp, "time.txt")
    peak = 0
    for _ in range(5):
        spawn([GNU_TIME, "-f", "%M", "-o", report] + argv, stdin_path, os.devnull)
        with open(report) as f:
            peak = max(peak, int(f.read().split()[-1]))
    return peak


def median_time(argv, stdin_path, runs):
    times = []
    for _ in range(runs):
        t, code = spawn(argv, stdin_path, os.devnull)
        if code != 0:
            sys.exit(f"{argv[0]} exited with {code}")
        times.append(t)
    times.sort()
    return times[len(times) // 2]


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "lifeexp")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    with tempfile.TemporaryDirectory() as tmp:
        long_input = os.path.join(tmp, "refusals.in")
        with open(FULL_INPUT, "rb") as f:
            answers = f.read()
        with open(long_input, "wb") as f:
            f.write(b"forty\n" * 5000 + answers)

        print(f"{runs} runs each; time is the median of one run, memory the peak resident set"
              " (GNU time)")
        print(f"{'input':<28}{'bytes out':>10}{'lifeexp':>12}{'cat':>12}{'ratio':>8}"
              f"{'lifeexp':>12}{'cat':>12}{'ratio':>8}")
        print(f"{'':<38}{'ms':>12}{'ms':>12}{'':>8}{'KiB':>12}{'KiB':>12}")
        for name, path in (("complete run", FULL_INPUT), ("5000 refusals, then a run", long_input)):
            transcript = os.path.join(tmp, "transcript.out")
            spawn([binary], path, transcript)  # the transcript that cat copies
            size = os.path.getsize(transcript)
            run_median = median_time([binary], path, runs)
            cat_median = median_time([CAT, transcript], os.devnull, runs)
            run_peak = peak_memory([binary], path, tmp)
            cat_peak = peak_memory([CAT, transcript], os.devnull, tmp)
            print(f"{name:<28}{size:>10}{run_median * 1e3:>12.3f}{cat_median * 1e3:>12.3f}"
                  f"{run_median / cat_median:>8.2f}{run_peak:>12}{cat_peak:>12}"
                  f"{run_peak / cat_peak:>8.2f}")


if __name__ == "__main__":
    main()
