#!/usr/bin/env python3
"""A whole scripted run of the questionnaire beside cat of the same transcript
and beside the floor program, wall time and peak resident memory side by side.

    bench/run_vs_cat.py [PATH-TO-LIFEEXP] [ROUNDS] [--locale NAME] [--instructions]

Two inputs: a complete run (every question answered once), and the same run
after 10,000 refused age answers, so that line entry and refusals dominate.
Each runs through the program as built (PATH-TO-LIFEEXP, build/lifeexp unless
given) and, where the bench build made it (bench/), through its static form
lifeexp-static (a static PIE, as LIFEEXP_STATIC links it). cat copies the
transcript that the run writes, read from a file; the floor program
(bench/transcript_floor.c, a static C program) writes the complete run's
transcript from its own image; and three C programs that do nothing
(bench/c_startup.c: dynamic, static and a static PIE) show what the C
library's own start-up and exit cost. Every program writes to /dev/null and
runs in the locale named (C unless given).

The programs are interleaved: each round runs each of them once, in an order
that changes from round to round, so that a change in the machine's load falls
on all of them alike. Times are the median of ROUNDS rounds (300 unless
given) with their spread (the middle half, first to third quartile); a ratio
is taken per round. Peak memory is the exact peak resident set, read from the
kernel as the program exits (bench/traced_run.py), median and spread of 21 runs;
GNU time's figure (%M) is shown beside it, as it undercounts by up to a few
hundred KiB (the kernel's per-CPU counters); and the page faults of a run,
from its rusage: each maps a page, or a file's pages in a 64 KiB window
around it. With --instructions, each
program also runs once under valgrind's callgrind, which counts the
instructions it executes from its first one (the dynamic loader's included):
a measure that the machine's load does not change.
"""

import argparse
import os
import random
import re
import shutil
import statistics
import subprocess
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
STATIC_FORMS = ("lifeexp-static",)
STARTUP = (("C dynamic", "c_startup_dynamic"), ("C static", "c_startup_static"),
           ("C static-pie", "c_startup_static_pie"))
# The goal of each ratio, by case and by the program beside: a complete run
# at the floor and at cat; refused answers at twice cat at most.
GOALS = {True: {"floor": 1.25, "cat": 1.0}, False: {"cat": 2.0}}


def spawn(argv, stdin_path, stdout_path, env):
    """Runs argv once; returns (seconds, exit status, page faults)."""
    fin = os.open(stdin_path, os.O_RDONLY)
    fout = os.open(stdout_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, env,
                         file_actions=[(os.POSIX_SPAWN_DUP2, fin, 0),
                                       (os.POSIX_SPAWN_DUP2, fout, 1)])
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    os.close(fin)
    os.close(fout)
    return elapsed, os.waitstatus_to_exitcode(status), usage.ru_minflt + usage.ru_majflt


def exact_peaks(argv, stdin_path, env):
    """The exact peak resident set of some runs, in KiB: (q1, median, q3),
    or None where ptrace is not allowed. A PIE's pages fall into the 64 KiB
    windows differently from run to run, as its load address changes."""
    peaks = []
    for _ in range(PEAK_RUNS):
        try:
            peak, _, _, _ = traced_run.resident_at_exit(argv, stdin_path, env)
        except traced_run.TraceUnavailable:
            return None
        peaks.append(peak)
    return tuple(int(p) for p in quartiles(peaks))


def gnu_time_peak(argv, stdin_path, env, tmp):
    """The median peak resident set of a few runs as GNU time reports it, in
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
    """programs: name -> (argv, stdin path). Returns name -> list of seconds,
    and name -> the median number of page faults of a run."""
    times = {name: [] for name in programs}
    faults = {name: [] for name in programs}
    order = list(programs)
    for _ in range(rounds):
        random.shuffle(order)
        for name in order:
            argv, stdin_path = programs[name]
            t, code, count = spawn(argv, stdin_path, os.devnull, env)
            if code != 0:
                sys.exit(f"{argv[0]} exited with {code}")
            times[name].append(t)
            faults[name].append(count)
    return times, {name: int(statistics.median(f)) for name, f in faults.items()}


def load():
    return " ".join(f"{x:.2f}" for x in os.getloadavg())


def kib(value):
    return f"{value:>6}" if value is not None else "     -"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary", nargs="?", default=os.path.join(ROOT, "build", "lifeexp"))
    parser.add_argument("rounds", nargs="?", type=int, default=300)
    parser.add_argument("--locale", default="C")
    parser.add_argument("--instructions", action="store_true",
                        help="also count each program's instructions with valgrind's callgrind")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    bench = os.path.join(os.path.dirname(binary), "bench")
    floor = os.path.join(bench, "transcript_floor")
    forms = {"lifeexp": binary}
    forms.update((name, os.path.join(bench, name)) for name in STATIC_FORMS
                 if os.path.exists(os.path.join(bench, name)))
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
    env.update(LANG=args.locale, LC_ALL=args.locale)
    count_instructions = args.instructions and shutil.which("valgrind") is not None
    if args.instructions and not count_instructions:
        print("valgrind not found: no instruction counts")

    with tempfile.TemporaryDirectory() as tmp:
        refusals = os.path.join(tmp, "refusals.in")
        with open(INPUT, "rb") as f:
            answers = f.read()
        with open(refusals, "wb") as f:
            f.write(b"forty\n" * REFUSALS + answers)

        cases = []
        for name, path, complete in (("complete run", INPUT, True),
                                     (f"{REFUSALS:,} refusals, then a run", refusals, False)):
            transcript = os.path.join(tmp, f"transcript{len(cases)}.out")
            spawn([binary], path, transcript, env)  # the transcript that cat copies
            programs = {form: ([program], path) for form, program in forms.items()}
            programs["cat"] = ([CAT, transcript], os.devnull)
            for form, program in forms.items():
                out = os.path.join(tmp, "form.out")
                spawn([program], path, out, env)
                with open(out, "rb") as a, open(transcript, "rb") as b:
                    if a.read() != b.read():
                        sys.exit(f"{form}'s transcript is not {os.path.basename(binary)}'s")
            if complete and os.path.exists(floor):
                floor_out = os.path.join(tmp, "floor.out")
                spawn([floor], path, floor_out, env)
                with open(floor_out, "rb") as a, open(transcript, "rb") as b:
                    if a.read() != b.read():
                        sys.exit("the floor program's transcript is not the run's")
                programs["floor"] = ([floor], path)
            if complete:
                for label, program in STARTUP:
                    if os.path.exists(os.path.join(bench, program)):
                        programs[label] = ([os.path.join(bench, program)], os.devnull)
            cases.append((name, os.path.getsize(transcript), programs, GOALS[complete]))

        print(f"locale: LC_ALL={args.locale}; {os.cpu_count()} cores; load before: {load()}")
        results = []
        for name, size, programs, goals in cases:
            times, faults = interleaved_times(programs, args.rounds, env)
            spreads = {p: exact_peaks(argv, stdin, env) for p, (argv, stdin) in programs.items()}
            peaks = {p: spread[1] if spread else None for p, spread in spreads.items()}
            rusage = {p: gnu_time_peak(argv, stdin, env, tmp)
                      for p, (argv, stdin) in programs.items()}
            counts = {p: instructions(argv, stdin, env, tmp) if count_instructions else None
                      for p, (argv, stdin) in programs.items()}
            results.append((name, size, times, faults, spreads, peaks, rusage, counts, goals))
        print(f"load after: {load()}")
        print(f"{args.rounds} rounds, interleaved; times in ms: median (q1-q3); ratios per "
              "round: median (q1-q3); peak resident set in KiB, exact: median (q1-q3) of "
              f"{PEAK_RUNS} runs, then GNU time's %M; page faults of a run (median)")
        if all(p is None for *_, peaks, _, _, _ in results for p in peaks.values()):
            print("ptrace is not allowed here: no exact peaks")
        for name, size, times, faults, spreads, peaks, rusage, counts, goals in results:
            print(f"\n{name}: {size} bytes out")
            for program, values in times.items():
                q1, median, q3 = quartiles(values)
                count = f" {counts[program]:>11,} instructions" if counts[program] else ""
                spread = (f" {spreads[program][1]:>5} ({spreads[program][0]}-{spreads[program][2]})"
                          if spreads[program] else "     -")
                print(f"  {program:<21}{median * 1e3:7.3f} ms ({q1 * 1e3:.3f}-{q3 * 1e3:.3f})"
                      f"{spread:<18} {kib(rusage[program]).strip():>5} KiB"
                      f" {faults[program]:>4} faults{count}")
            for form in [f for f in forms if f in times]:
                for other in [o for o in ("floor", "cat") if o in times]:
                    q1, median, q3 = quartiles([a / b for a, b in zip(times[form], times[other])])
                    memory = ""
                    if peaks[form] and peaks[other]:
                        memory += f", memory {peaks[form] / peaks[other]:.2f}"
                    if rusage[form] and rusage[other]:
                        memory += f" (GNU time's {rusage[form] / rusage[other]:.2f})"
                    count = (f", instructions {counts[form] / counts[other]:.2f}"
                             if counts[other] else "")
                    print(f"  {form + ' / ' + other:<22} time {median:.2f} ({q1:.2f}-{q3:.2f})"
                          f"{memory}{count}; goal <= {goals[other]:g}")


if __name__ == "__main__":
    main()
