#!/usr/bin/env python3
"""A whole scripted run of the questionnaire beside cat of the same transcript
and beside the floor program, wall time and peak resident memory side by side.

    bench/run_vs_cat.py [PATH-TO-LIFEEXP] [ROUNDS] [--locale NAME] [--instructions]

Two inputs: a complete run (every question answered once), and the same run
after 10,000 refused age answers, so that line entry and refusals dominate.
cat copies the transcript that the run writes, read from a file; the floor
program (bench/transcript_floor.c, a static C program built beside the
benchmarks) writes the complete run's transcript from its own image. Every
program writes to /dev/null and runs in the locale named (C unless given).

The programs are interleaved: each round runs each of them once, in an order
that changes from round to round, so that a change in the machine's load falls
on all of them alike. Times are the median of ROUNDS rounds (300 unless
given) with their spread (the middle half, first to third quartile); a ratio
is taken per round. Peak memory comes from GNU time (%M), because a child
spawned by python would count python's own pages as its peak: the kernel
carries the peak of the image it replaces across exec. With --instructions,
each program also runs once under valgrind's callgrind, which counts the
instructions it executes from its first one (the dynamic loader's included):
a measure that the machine's load does not change.
"""

import argparse
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INPUT = os.path.join(ROOT, "tests", "program", "data", "woman_50_lifestyle_example.in")
GNU_TIME = "/usr/bin/time"
CAT = "/bin/cat"
REFUSALS = 10_000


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


def peak_memory(argv, stdin_path, env, tmp):
    """The median peak resident set of a few runs, in KiB, by GNU time."""
    report = os.path.join(tmp, "time.txt")
    peaks = []
    for _ in range(7):
        spawn([GNU_TIME, "-f", "%M", "-o", report] + argv, stdin_path, os.devnull, env)
        with open(report) as f:
            peaks.append(int(f.read().split()[-1]))
    return int(statistics.median(peaks))


def instructions(argv, stdin_path, env, tmp):
    """Instructions executed from the first one of the process, by callgrind."""
    out = os.path.join(tmp, "callgrind.out")
    with open(stdin_path, "rb") as fin:
        log = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"]
                             + argv, stdin=fin, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, env=env, text=True, check=True).stderr
    return int(re.search(r"refs:\s+([\d,]+)", log).group(1).replace(",", ""))


def quartiles(values):
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, median, q3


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary", nargs="?", default=os.path.join(ROOT, "build", "lifeexp"))
    parser.add_argument("rounds", nargs="?", type=int, default=300)
    parser.add_argument("--locale", default="C")
    parser.add_argument("--instructions", action="store_true",
                        help="also count each program's instructions with valgrind's callgrind")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    floor = os.path.join(os.path.dirname(binary), "bench", "transcript_floor")
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
    env.update(LANG=args.locale, LC_ALL=args.locale)

    with tempfile.TemporaryDirectory() as tmp:
        refusals = os.path.join(tmp, "refusals.in")
        with open(INPUT, "rb") as f:
            answers = f.read()
        with open(refusals, "wb") as f:
            f.write(b"forty\n" * REFUSALS + answers)

        cases = []
        for name, path, with_floor in (("complete run", INPUT, True),
                                       (f"{REFUSALS:,} refusals, then a run", refusals, False)):
            transcript = os.path.join(tmp, f"transcript{len(cases)}.out")
            spawn([binary], path, transcript, env)  # the transcript that cat copies
            programs = {"lifeexp": ([binary], path), "cat": ([CAT, transcript], os.devnull)}
            if with_floor and os.path.exists(floor):
                floor_out = os.path.join(tmp, "floor.out")
                spawn([floor], path, floor_out, env)
                with open(floor_out, "rb") as a, open(transcript, "rb") as b:
                    if a.read() != b.read():
                        sys.exit("the floor program's transcript is not the run's")
                programs["floor"] = ([floor], path)
            cases.append((name, os.path.getsize(transcript), programs))

        print(f"locale: LC_ALL={args.locale}; load before: "
              + " ".join(f"{x:.2f}" for x in os.getloadavg()))
        results = []
        for name, size, programs in cases:
            times = interleaved_times(programs, args.rounds, env)
            peaks = {p: peak_memory(argv, stdin, env, tmp) for p, (argv, stdin) in programs.items()}
            counts = {p: instructions(argv, stdin, env, tmp) if args.instructions else None
                      for p, (argv, stdin) in programs.items()}
            results.append((name, size, times, peaks, counts))
        print("load after: " + " ".join(f"{x:.2f}" for x in os.getloadavg()))
        print(f"{args.rounds} rounds, interleaved; times in ms: median (q1-q3); "
              "ratios per round: median (q1-q3); memory: median peak resident set in KiB (GNU time)")
        for name, size, times, peaks, counts in results:
            print(f"\n{name}: {size} bytes out")
            for program, values in times.items():
                q1, median, q3 = quartiles(values)
                count = f" {counts[program]:>12,} instructions" if counts[program] else ""
                print(f"  {program:<8} {median * 1e3:7.3f} ms ({q1 * 1e3:.3f}-{q3 * 1e3:.3f})"
                      f" {peaks[program]:>7} KiB{count}")
            for other in [p for p in times if p != "lifeexp"]:
                q1, median, q3 = quartiles([a / b for a, b in zip(times["lifeexp"], times[other])])
                count = (f", instructions {counts['lifeexp'] / counts[other]:.2f}"
                         if counts[other] else "")
                print(f"  lifeexp / {other:<6} time {median:.2f} ({q1:.2f}-{q3:.2f}),"
                      f" memory {peaks['lifeexp'] / peaks[other]:.2f}{count}")


if __name__ == "__main__":
    main()
