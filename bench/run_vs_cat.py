#!/usr/bin/env python3
"""A whole scripted run of the questionnaire beside cat of the same
transcript, wall time and peak resident memory side by side, each ratio with
its goal.

    bench/run_vs_cat.py [PATH-TO-LIFEEXP] [ROUNDS] [--locale NAME]

Two inputs: a complete run (every question answered once; goal: at most 1.25
times cat, time and memory), and the same run after 10,000 refused age
answers, so that line entry and refusals dominate (goal: at most 4 times cat).
Each runs through the program as built (PATH-TO-LIFEEXP, build/lifeexp unless
given: the default, dynamic build); cat copies the transcript that the run
writes, read from a file. Both write to /dev/null and run in the locale named
(C unless given).

The programs are interleaved: each round runs each of them once, in an order
that changes from round to round, so that a change in the machine's load falls
on both alike. Times are the median of ROUNDS rounds (300 unless given) with
their spread (the middle half, first to third quartile); a ratio is taken per
round. Peak memory is the exact peak resident set, read from the kernel as the
program exits (bench/traced_run.py), median and spread of 21 runs; GNU time's
figure (%M) is shown beside it, as it undercounts by up to a few hundred KiB
(the kernel's per-CPU counters).
"""

import argparse
import os
import random
import statistics
import sys
import tempfile
import time

import traced_run

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INPUT = os.path.join(ROOT, "tests", "program", "data", "woman_50_lifestyle_example.in")
GNU_TIME = "/usr/bin/time"
CAT = "/bin/cat"
REFUSALS = 10_000
PEAK_RUNS = 21


def spawn(argv, stdin_path, stdout_path, env):
    """Runs argv once; returns (seconds, exit status)."""
    fin = os.open(stdin_path, os.O_RDONLY)
    fout = os.open(stdout_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, env,
                         file_actions=[(os.POSIX_SPAWN_DUP2, fin, 0),
                                       (os.POSIX_SPAWN_DUP2, fout, 1)])
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    os.close(fin)
    os.close(fout)
    return elapsed, os.waitstatus_to_exitcode(status)


def quartiles(values):
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, median, q3


def exact_peaks(argv, stdin_path, env):
    """The exact peak resident set of some runs in KiB, (q1, median, q3), or
    None where ptrace is not allowed."""
    peaks = []
    for _ in range(PEAK_RUNS):
        try:
            peak, _ = traced_run.peak_at_exit(argv, stdin_path, env)
        except traced_run.TraceUnavailable:
            return None
        peaks.append(peak)
    return tuple(int(p) for p in quartiles(peaks))


def gnu_time_peak(argv, stdin_path, env, tmp):
    """The median peak resident set of some runs as GNU time reports it, in
    KiB, or None without GNU time."""
    if not os.path.exists(GNU_TIME):
        return None
    report = os.path.join(tmp, "time.txt")
    peaks = []
    for _ in range(PEAK_RUNS):
        spawn([GNU_TIME, "-f", "%M", "-o", report] + argv, stdin_path, os.devnull, env)
        with open(report) as f:
            peaks.append(int(f.read().split()[-1]))
    return int(statistics.median(peaks))


def interleaved_times(programs, rounds, env):
    """programs: name -> (argv, stdin path). Returns name -> list of seconds."""
    times = {name: [] for name in programs}
    order = list(programs)
    for _ in range(rounds):
        random.shuffle(order)
        for name in order:
            argv, stdin_path = programs[name]
            t, code = spawn(argv, stdin_path, os.devnull, env)
            if code != 0:
                sys.exit(f"{argv[0]} exited with {code}")
            times[name].append(t)
    return times


def load():
    return " ".join(f"{x:.2f}" for x in os.getloadavg())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary", nargs="?", default=os.path.join(ROOT, "build", "lifeexp"))
    parser.add_argument("rounds", nargs="?", type=int, default=300)
    parser.add_argument("--locale", default="C")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
    env.update(LANG=args.locale, LC_ALL=args.locale)

    with tempfile.TemporaryDirectory() as tmp:
        refusals = os.path.join(tmp, "refusals.in")
        with open(INPUT, "rb") as f:
            answers = f.read()
        with open(refusals, "wb") as f:
            f.write(b"forty\n" * REFUSALS + answers)

        print(f"{binary}; locale: LC_ALL={args.locale}; {os.cpu_count()} cores; "
              f"load before: {load()}")
        results = []
        for name, path, goal in (("complete run", INPUT, 1.25),
                                 (f"{REFUSALS:,} refusals, then a run", refusals, 4.0)):
            transcript = os.path.join(tmp, f"transcript{len(results)}.out")
            spawn([binary], path, transcript, env)  # the transcript that cat copies
            programs = {"lifeexp": ([binary], path), "cat": ([CAT, transcript], os.devnull)}
            times = interleaved_times(programs, args.rounds, env)
            spreads = {p: exact_peaks(argv, stdin, env) for p, (argv, stdin) in programs.items()}
            rusage = {p: gnu_time_peak(argv, stdin, env, tmp)
                      for p, (argv, stdin) in programs.items()}
            results.append((name, os.path.getsize(transcript), goal, times, spreads, rusage))
        print(f"load after: {load()}")
        print(f"{args.rounds} rounds, interleaved; times in ms: median (q1-q3); ratios per "
              "round: median (q1-q3); peak resident set in KiB, exact: median (q1-q3) of "
              f"{PEAK_RUNS} runs, then GNU time's %M")
        if all(s is None for *_, spreads, _ in results for s in spreads.values()):
            print("ptrace is not allowed here: no exact peaks")
        for name, size, goal, times, spreads, rusage in results:
            print(f"\n{name}: {size} bytes out")
            for program, values in times.items():
                q1, median, q3 = quartiles(values)
                spread = spreads[program]
                peak = f" {spread[1]:>5} ({spread[0]}-{spread[2]})" if spread else "     -"
                gnu = f"{rusage[program]:>5} KiB" if rusage[program] else "    - KiB"
                print(f"  {program:<10}{median * 1e3:7.3f} ms ({q1 * 1e3:.3f}-{q3 * 1e3:.3f})"
                      f"{peak:<18} {gnu}")
            q1, median, q3 = quartiles([a / b for a, b in zip(times["lifeexp"], times["cat"])])
            memory = ""
            if spreads["lifeexp"] and spreads["cat"]:
                memory += f", memory {spreads['lifeexp'][1] / spreads['cat'][1]:.2f}"
            if rusage["lifeexp"] and rusage["cat"]:
                memory += f" (GNU time's {rusage['lifeexp'] / rusage['cat']:.2f})"
            print(f"  lifeexp / cat  time {median:.2f} ({q1:.2f}-{q3:.2f}){memory}; "
                  f"goal <= {goal:g}")


if __name__ == "__main__":
    main()
