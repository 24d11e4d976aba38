#!/usr/bin/env python3
"""The code that scripted runs execute, and how it lies in the static program.

    bench/hot_text.py [PROGRAM] [--write] [--jobs N]

PROGRAM is a static build of lifeexp linked with a map file beside it
(PROGRAM.map; the bench build's lifeexp-static has one). Each golden
input that runs without options is single-stepped natively under ptrace (no
emulator: the C library's start-up takes the paths of this machine, its
vDSO included), and every executed instruction is traced to the input section
of the link that holds it. The report says how much code the runs execute,
in which of the program's sections and 64 KiB windows it lies, and how much
of it lies outside the group that cmake/HotText.ld places first.

With --write, cmake/HotText.ld is written anew from the sections found: the C
library's and libgcc's objects by archive member (their code has no section
per function), every other section by its name, wherever the link takes it
from (a template's copy may come from any object). Where a string function
was executed in the variant this CPU chose, its AVX2 and EVEX variants go
in too, so that the group also holds for the other common x86-64 machines.
Sections the list names that a later link lacks are no fault: the group
only gets smaller. Run it again after changing what the default run
executes; the report says when the group has gone stale.
"""

import argparse
import bisect
import glob
import multiprocessing
import os
import re
import sys

import traced_run

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tests", "program", "data")
SCRIPT = os.path.join(ROOT, "cmake", "HotText.ld")
HOT_SECTION = ".text.hot"
WINDOW = 64 * 1024

HEADER = """\
/* The code that scripted runs of the static program execute, placed ahead
   of the rest of its code. A page fault on a file's code maps the 64 KiB
   window around it, so the program's resident code follows how many
   windows a run touches: held together, the C library's start-up, its
   string functions, malloc and the questionnaire's own path take a few
   windows instead of the whole of the code.

   Written by bench/hot_text.py --write from single-stepped runs of the
   golden inputs; what no longer exists is no fault, and code that is not
   named here still links, after this group. */
SECTIONS
{
  .text.hot :
  {
"""
FOOTER = """\
  }
}
INSERT BEFORE .text;
"""

# Input section names that say nothing about the function in them: the
# object's own name must tell them apart.
ANONYMOUS = re.compile(r"^\.text(\.(unlikely|startup|hot|exit|avx|avx2|avx512|evex|evex512|sse2|ssse3|sse4\.[12]|x86-64-v\d))?$")
ARCHIVE_MEMBER = re.compile(r"^(?P<archive>.*\.a)\((?P<member>[^)]+)\)$")
# A string function's variant for one instruction set: memmove-avx-unaligned-erms.o
VARIANT = re.compile(r"^(?P<family>[a-z_0-9]+)-(avx2|avx|evex|sse2|ssse3|sse4_[12])")


def input_sections(map_path):
    """The link map's code input sections: sorted (address, size, name, file)."""
    sections = []
    output = None
    pending = None  # a long input section name, with its address on the next line
    with open(map_path) as f:
        for line in f:
            head = re.match(r"^(\.\S+)\s+0x[0-9a-f]+\s+0x[0-9a-f]+", line)
            if head:
                output = head.group(1)
                continue
            if re.match(r"^ \.\S+\s*$", line):
                pending = line.split()[0]
                continue
            entry = re.match(r"^ (\.\S+)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
            name = (entry.group(1) if entry else None) or pending
            pending = None
            if not entry or not name or output is None or not output.startswith(".text"):
                continue
            address, size = int(entry.group(2), 16), int(entry.group(3), 16)
            if size and name.startswith(".text"):
                sections.append((address, size, name, entry.group(4).strip()))
    sections.sort()
    return sections


def output_sections(binary):
    """name -> (address, size) of the binary's sections, from readelf."""
    import subprocess
    text = subprocess.run(["readelf", "-SW", binary], capture_output=True, text=True,
                          check=True).stdout
    found = {}
    for m in re.finditer(r"\]\s+(\S+)\s+\S+\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)", text):
        if int(m.group(2), 16):  # loaded, not debugging information
            found[m.group(1)] = (int(m.group(2), 16), int(m.group(3), 16))
    return found


def pattern(name, origin):
    """The linker script pattern that picks this input section."""
    member = ARCHIVE_MEMBER.match(origin)
    if not ANONYMOUS.match(name):
        return f"*({name})"
    if member:
        return f"*{os.path.basename(member.group('archive'))}:{member.group('member')}({name})"
    return f"*{os.path.basename(origin)}({name})"


def sibling_variants(origin, sections):
    """Patterns for the AVX2 and EVEX variants of a string function's variant."""
    member = ARCHIVE_MEMBER.match(origin)
    variant = VARIANT.match(member.group("member")) if member else None
    if not variant:
        return []
    archive = os.path.basename(member.group("archive"))
    family = variant.group("family")
    found = []
    for _, _, name, other in sections:
        m = ARCHIVE_MEMBER.match(other)
        if m and re.match(rf"^{re.escape(family)}-(avx2|avx|evex)", m.group("member")):
            found.append(f"*{archive}:{m.group('member')}({name})")
    return found


def trace(run):
    program, path, env = run
    return traced_run.executed_addresses([program], path, env)[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program", nargs="?",
                        default=os.path.join(ROOT, "build", "bench", "lifeexp-static"))
    parser.add_argument("--write", action="store_true", help=f"write {SCRIPT} anew")
    parser.add_argument("--jobs", type=int, default=4, help="runs traced at once (4)")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    if not os.path.exists(program + ".map"):
        sys.exit(f"{program}.map not found: the bench build links lifeexp-static with its map")
    sections = input_sections(program + ".map")
    starts = [s[0] for s in sections]
    out = output_sections(program)
    env = {"LANG": "C", "LC_ALL": "C", "PATH": "/usr/bin:/bin"}

    inputs = [p for p in sorted(glob.glob(os.path.join(DATA, "*.in")))
              if not os.path.exists(p[:-3] + ".args")]
    executed = set()
    with multiprocessing.Pool(args.jobs) as pool:
        runs = pool.imap_unordered(trace, [(program, path, env) for path in inputs])
        try:
            for n, addresses in enumerate(runs, 1):
                print(f"\r{n}/{len(inputs)} runs traced", end="", file=sys.stderr)
                executed |= addresses
        except traced_run.TraceUnavailable as error:
            sys.exit(f"cannot single-step the program here: {error}")
    print(file=sys.stderr)
    hot = {}  # section index -> executed bytes (instructions counted once)
    windows = {}  # section name of the output -> set of windows
    outside = set()
    hot_range = out.get(HOT_SECTION)
    for address in executed:
        k = bisect.bisect_right(starts, address) - 1
        if k >= 0 and address < sections[k][0] + sections[k][1]:
            hot[k] = hot.get(k, 0) + 1
        for name, (start, size) in out.items():
            if start <= address < start + size:
                windows.setdefault(name, set()).add(address // WINDOW)
        if hot_range and not hot_range[0] <= address < hot_range[0] + hot_range[1]:
            if out.get(".text") and out[".text"][0] <= address < sum(out[".text"]):
                outside.add(k)

    total = sum(sections[k][1] for k in hot)
    print(f"{len(inputs)} runs, {len(executed):,} distinct instructions executed in "
          f"{len(hot)} input sections of {total / 1024:.1f} KiB")
    for name, touched in sorted(windows.items(), key=lambda w: out[w[0]][0]):
        print(f"  {name:<12} {out[name][1] / 1024:7.1f} KiB, executed in {len(touched)} "
              f"64 KiB windows")
    if hot_range:
        print(f"  {HOT_SECTION} holds {hot_range[1] / 1024:.1f} KiB; executed code outside it: "
              f"{sum(sections[k][1] for k in outside) / 1024:.1f} KiB in {len(outside)} sections")
        for k in sorted(outside, key=lambda k: -sections[k][1])[:20]:
            print(f"    {sections[k][1]:6} {sections[k][2]} {os.path.basename(sections[k][3])}")

    if args.write:
        patterns = []
        for k in sorted(hot):
            _, _, name, origin = sections[k]
            patterns.append(pattern(name, origin))
            patterns.extend(sibling_variants(origin, sections))
        patterns = list(dict.fromkeys(p for p in patterns if not p.startswith("*(.init")))
        with open(SCRIPT, "w") as f:
            f.write(HEADER + "".join(f"    {p}\n" for p in patterns) + FOOTER)
        print(f"wrote {SCRIPT}: {len(patterns)} patterns")


if __name__ == "__main__":
    sys.exit(main())
