#!/usr/bin/env python3
"""Many respondents: one --batch call beside a shell loop of one process a
respondent, wall time side by side; and the batch's peak memory as the
number of rows grows, and as one endless row grows.

    bench/batch_vs_loop.py [PATH-TO-LIFEEXP] [--rows N] [--loop-rows N] [--rounds N]

The respondents are seeded random answers to every question, most of them
runs to the estimate. The batch reads them all (--rows, 10,000 unless
given) as one CSV file; the loop runs `lifeexp -q --answers=FILE` once for
each of the first --loop-rows (1,000 unless given) of the same respondents
from sh, and its time is scaled to --rows (a process a respondent costs the
same for each), which the table says. Before timing, the loop's estimates
are checked against the batch's for the same rows. Times are the median of
--rounds rounds (5 unless given), batch and loop interleaved.

Peak memory is the peak resident set of the batch (the kernel's VmHWM,
read while it waits for more input on a pipe), in KiB, the median of 5
runs: on 1,000 and on 100,000 rows, and on a table whose one row is an
endless line of 1 MiB and of 100 MiB; flat means the same figure for each
pair.
"""

import argparse
import fcntl
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import termios
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GOAL = 10.0  # the batch at least this many times faster than the loop
PEAK_RUNS = 5


def questions(binary):
    """(id, name, whether the answer is a number) of every question."""
    text = subprocess.run([binary, "--questions"], capture_output=True, check=True,
                          text=True).stdout
    found = re.findall(r"^(\d+)\s+(\w+)\n(?:      .*\n)*?      answer: (.*)$", text, re.MULTILINE)
    return [(int(qid), name, answer == "a number") for qid, name, answer in found]


def respondents(asked, count, seed=21):
    """Plausible answers to every question, one list a respondent."""
    rng = random.Random(seed)
    rows = []
    for _ in range(count):
        row = []
        for qid, _, is_number in asked:
            if qid == 140:
                row.append(str(rng.randint(18, 80)))
            elif qid == 170:
                row.append(rng.choice(["m", "f"]))
            elif is_number:
                row.append(str(rng.choice([0, 1, 2, 3, 5, 8, 12, 20, 60, 85, -1, 1.5])))
            else:
                row.append(rng.choice(["yes", "no", "active", "rural", "urban"]))
        rows.append(row)
    return rows


def spawn(argv, stdin_path, stdout_path):
    """Runs argv once; (seconds, exit status, peak resident set in KiB)."""
    fin = os.open(stdin_path, os.O_RDONLY)
    fout = os.open(stdout_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    ferr = os.open(os.devnull, os.O_WRONLY)
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, fin, 0),
                                       (os.POSIX_SPAWN_DUP2, fout, 1),
                                       (os.POSIX_SPAWN_DUP2, ferr, 2)])
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    for fd in (fin, fout, ferr):
        os.close(fd)
    return elapsed, os.waitstatus_to_exitcode(status), usage.ru_maxrss


def write_table(path, asked, rows):
    with open(path, "w") as f:
        f.write(",".join(name for _, name, _ in asked) + "\n")
        for row in rows:
            f.write(",".join(row) + "\n")


def batch_peak(binary, chunks):
    """The peak resident set of --batch=- in KiB, read from the kernel
    (VmHWM) once it has taken every byte of `chunks` and waits for more; the
    rusage of a spawned child would also count its parent's memory before
    the exec."""
    process = subprocess.Popen([binary, "--batch=-"], stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    writer = threading.Thread(target=lambda: [process.stdin.write(c) for c in chunks])
    writer.start()
    writer.join()
    process.stdin.flush()
    # Done once the pipe is empty and the program sleeps in its read.
    idle = 0
    while idle < 3:
        time.sleep(0.05)
        unread = fcntl.ioctl(process.stdin.fileno(), termios.FIONREAD, b"\0\0\0\0")
        with open(f"/proc/{process.pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        idle = idle + 1 if int.from_bytes(unread, sys.byteorder) == 0 and state == "S" else 0
    with open(f"/proc/{process.pid}/status") as f:
        peak = int(re.search(r"^VmHWM:\s+(\d+) kB", f.read(), re.MULTILINE).group(1))
    process.stdin.close()
    if process.wait() not in (0, 6):
        sys.exit(f"--batch exited with {process.returncode}")
    return peak


def median_peak(binary, chunks):
    """The median of a few peaks: where the pages fall changes from run to
    run by up to a few hundred KiB."""
    return int(statistics.median(batch_peak(binary, chunks) for _ in range(PEAK_RUNS)))


def table_chunks(asked, rows):
    yield (",".join(name for _, name, _ in asked) + "\n").encode()
    for row in rows:
        yield (",".join(row) + "\n").encode()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary", nargs="?", default=os.path.join(ROOT, "build", "lifeexp"))
    parser.add_argument("--rows", type=int, default=10_000)
    parser.add_argument("--loop-rows", type=int, default=1_000)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    asked = questions(binary)
    rows = respondents(asked, max(args.rows, args.loop_rows))

    with tempfile.TemporaryDirectory() as tmp:
        table = os.path.join(tmp, "table.csv")
        write_table(table, asked, rows[:args.rows])
        answers = os.path.join(tmp, "answers")
        os.mkdir(answers)
        for n, row in enumerate(rows[:args.loop_rows]):
            with open(os.path.join(answers, f"{n:07d}"), "w") as f:
                f.writelines(f"{qid}={a}\n" for (qid, _, _), a in zip(asked, row))
        loop = os.path.join(tmp, "loop.sh")
        with open(loop, "w") as f:
            f.write(f'for f in "{answers}"/*; do "{binary}" -q --answers="$f"; done\n')
        loop_argv = ["/bin/sh", loop]
        batch_argv = [binary, "--batch=" + table]

        # The loop does the same work: its estimates are the batch's.
        batch_out, loop_out = os.path.join(tmp, "batch.out"), os.path.join(tmp, "loop.out")
        spawn(batch_argv, os.devnull, batch_out)
        spawn(loop_argv, os.devnull, loop_out)
        with open(batch_out) as b, open(loop_out) as lo:
            estimates = [line.rstrip("\n").split(",")[-1] for line in b.readlines()[1:]]
            looped = [line.rstrip("\n") for line in lo]
        if [e for e in estimates[:args.loop_rows] if e] != looped:
            sys.exit("the loop's estimates are not the batch's")
        reached = sum(1 for e in estimates if e)

        batch_times, loop_times = [], []
        for _ in range(args.rounds):
            for argv, times in ((batch_argv, batch_times), (loop_argv, loop_times)):
                elapsed, code, _ = spawn(argv, os.devnull, os.devnull)
                if code != 0:
                    sys.exit(f"{argv[0]} exited with {code}")
                times.append(elapsed)
        batch_s = statistics.median(batch_times)
        loop_s = statistics.median(loop_times) * args.rows / args.loop_rows

        print(f"{args.rows:,} respondents ({reached:,} to the estimate); {os.cpu_count()} cores; "
              f"load {' '.join(f'{x:.2f}' for x in os.getloadavg())}; median of {args.rounds} "
              "rounds")
        print(f"  one --batch call          {batch_s:8.3f} s  ({batch_s / args.rows * 1e6:6.1f} µs a "
              "respondent)")
        print(f"  shell loop, a process each {loop_s:7.3f} s  ({loop_s / args.rows * 1e6:6.1f} µs a "
              f"respondent; timed on {args.loop_rows:,}, scaled to {args.rows:,})")
        print(f"  loop / batch              {loop_s / batch_s:8.1f}x  goal >= {GOAL:g}x: "
              f"{'met' if loop_s / batch_s >= GOAL else 'NOT met'}")

        print(f"peak resident set of --batch=- (VmHWM), KiB, median of {PEAK_RUNS} runs")
        tables = {count: list(table_chunks(asked, respondents(asked, count, seed=count)))
                  for count in (1_000, 100_000)}
        peaks = [median_peak(binary, tables[count]) for count in (1_000, 100_000)]
        print(f"  1,000 rows {peaks[0]:7}   100,000 rows {peaks[1]:7}   "
              f"ratio {peaks[1] / peaks[0]:.2f}")
        endless = [median_peak(binary, [b"age\n"] + [b"4" * (1 << 20)] * mib + [b"\n19\n"])
                   for mib in (1, 100)]
        print(f"  a row of 1 MiB {endless[0]:7}   of 100 MiB {endless[1]:7}   "
              f"ratio {endless[1] / endless[0]:.2f}")


if __name__ == "__main__":
    main()
