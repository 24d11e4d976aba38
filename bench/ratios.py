#!/usr/bin/env python3
"""The benchmark programs' ratios, side by side in one run.

    bench/ratios.py [BUILD-DIRECTORY] [REPETITIONS]

Each round runs every program once, all its benchmarks in a random order
(Google Benchmark's random interleaving), so that the two sides of a ratio are
measured moments apart and a change in the machine's load falls on both. A
ratio is taken per round (time of the first over time of the second); the
table gives the median of the REPETITIONS rounds' ratios (30 unless given) and
their spread (the middle half, first to third quartile), with the goal beside
it and the machine's load before and after.
"""

import json
import os
import statistics
import subprocess
import sys

# (program, first benchmark, second benchmark, goal for first / second)
RATIOS = [
    ("real_bench", "BM_RealAdd", "BM_FloatAdd", 2.0),
    ("real_bench", "BM_RealMultiply", "BM_FloatMultiply", 2.0),
    ("real_bench", "BM_RealDivide", "BM_FloatDivide", 2.0),
    ("real_bench", "BM_RealAddChain", "BM_FloatAddChain", 2.0),
    ("real_bench", "BM_RealMultiplyChain", "BM_FloatMultiplyChain", 2.0),
    ("real_bench", "BM_RealDivideChain", "BM_FloatDivideChain", 2.0),
    ("parse_bench", "BM_ParseNumber", "BM_FromChars", 1.0),
    ("parse_bench", "BM_ParseNumber", "BM_Strtof", None),
    ("format_bench", "formatNumber", "toCharsGeneral7", 0.5),
    ("format_bench", "formatNumber", "toCharsShortest", None),
    ("format_bench", "formatNumber", "snprintfG7", None),
]


def load():
    return "{:.2f} {:.2f} {:.2f}".format(*os.getloadavg())


def run_round(program, times):
    """Runs the program once; appends each benchmark's time per iteration."""
    output = subprocess.run(
        [program, "--benchmark_format=json", "--benchmark_enable_random_interleaving=true",
         "--benchmark_min_time=0.05"],
        check=True, capture_output=True, text=True).stdout
    for b in json.loads(output)["benchmarks"]:
        times.setdefault(b["run_name"], []).append(b["real_time"])


def quartiles(values):
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, median, q3


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "build")
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    print(f"load before: {load()}")
    programs = list(dict.fromkeys(r[0] for r in RATIOS))
    results = {program: {} for program in programs}
    for _ in range(repetitions):
        for program in programs:
            run_round(os.path.join(build, "bench", program), results[program])
    print(f"load after:  {load()}")
    print(f"{repetitions} rounds; ratio = time of the first / time of the second, per round")
    print(f"{'first':<22}{'second':<24}{'median':>8}{'q1':>8}{'q3':>8}{'goal':>8}")
    for program, first, second, goal in RATIOS:
        a, b = results[program][first], results[program][second]
        q1, median, q3 = quartiles([x / y for x, y in zip(a, b)])
        goal_text = f"<= {goal:g}" if goal else ""
        print(f"{first:<22}{second:<24}{median:>8.2f}{q1:>8.2f}{q3:>8.2f}{goal_text:>8}")


if __name__ == "__main__":
    main()
