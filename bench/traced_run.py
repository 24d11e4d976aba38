"""A program run under ptrace, for what its own end shows: the pages it holds
resident as it exits, and every instruction address it executed.

The tracer reads the kernel's exact figures. GNU time's %M (the rusage peak)
comes from per-CPU counters that the kernel folds in batches, so it can fall
up to a few hundred KiB short of the pages really mapped: a program of 700 KiB
resident reads as 548 KiB, one of 1,100 as 870 to 980. The peak here is the
process's VmHWM, read at the stop the kernel makes as it begins to exit
(PTRACE_EVENT_EXIT), when every page of the run is still mapped and /proc
sums the counters exactly.
"""

import ctypes
import os
import platform
import struct

_libc = ctypes.CDLL(None, use_errno=True)
_libc.ptrace.argtypes = [ctypes.c_long, ctypes.c_long, ctypes.c_void_p, ctypes.c_void_p]
_libc.ptrace.restype = ctypes.c_long

_TRACEME, _PEEKUSER, _CONT, _SINGLESTEP, _SETOPTIONS = 0, 3, 7, 9, 0x4200
_O_TRACEEXIT, _EVENT_EXIT = 0x40, 6
_X86_64_RIP = 16 * 8  # offset of rip in struct user_regs_struct
_SIGTRAP = 5
_CHILD_FAILED = 127


class TraceUnavailable(Exception):
    """ptrace is not allowed here (a container's seccomp policy, Yama)."""


def _ptrace(request, pid, addr=0, data=0):
    return _libc.ptrace(request, pid, ctypes.c_void_p(addr), ctypes.c_void_p(data))


def _start(argv, stdin_path, env):
    """Forks a child that stops at its exec under trace; returns its pid."""
    pid = os.fork()
    if pid == 0:
        try:
            os.dup2(os.open(stdin_path, os.O_RDONLY), 0)
            os.dup2(os.open(os.devnull, os.O_WRONLY), 1)
            if _ptrace(_TRACEME, 0) == 0:
                os.execve(argv[0], argv, env)
        finally:
            os._exit(_CHILD_FAILED)
    _, status = os.waitpid(pid, 0)
    if not os.WIFSTOPPED(status):
        raise TraceUnavailable(f"{argv[0]} could not be traced")
    return pid


def _finish(pid):
    """Lets the child run to its end; returns its exit status."""
    _ptrace(_CONT, pid)
    _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status)


def _at_exit(pid):
    """Runs the child to its exit stop, passing on any signal it receives."""
    _ptrace(_SETOPTIONS, pid, 0, _O_TRACEEXIT)
    _ptrace(_CONT, pid)
    while True:
        _, status = os.waitpid(pid, 0)
        if os.WIFEXITED(status) or os.WIFSIGNALED(status):
            raise RuntimeError("the program ended without the exit stop")
        if status >> 16 == _EVENT_EXIT:
            return
        _ptrace(_CONT, pid, 0, os.WSTOPSIG(status))


def _mappings(pid):
    """Each mapping as (start, end, permissions, name, resident KiB)."""
    found = []
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            fields = line.split()
            if not fields[0].endswith(":"):
                start, end = (int(x, 16) for x in fields[0].split("-"))
                name = fields[5] if len(fields) > 5 else "[anonymous]"
                found.append([start, end, fields[1], name, 0])
            elif fields[0] == "Rss:":
                found[-1][4] = int(fields[1])
    return [tuple(m) for m in found]


def _present_pages(pid, start, end):
    """For each 4 KiB page of [start, end), whether it is mapped in."""
    with open(f"/proc/{pid}/pagemap", "rb") as pagemap:
        pagemap.seek(start // 4096 * 8)
        entries = pagemap.read((end - start) // 4096 * 8)
    return [bool(e >> 63) for (e,) in struct.iter_unpack("<Q", entries)]


def resident_at_exit(argv, stdin_path, env):
    """The run's peak resident set in KiB, its mappings as it exits
    (start, end, permissions, name, resident KiB) and, for each executable
    mapping of a file, which of its pages are resident; and its exit status."""
    pid = _start(argv, stdin_path, env)
    try:
        _at_exit(pid)
        with open(f"/proc/{pid}/status") as status:
            peak = next(int(l.split()[1]) for l in status if l.startswith("VmHWM:"))
        mappings = _mappings(pid)
        pages = {m[0]: _present_pages(pid, m[0], m[1]) for m in mappings
                 if "x" in m[2] and m[3].startswith("/")}
    finally:
        code = _finish(pid)
    return peak, mappings, pages, code


def _load_bias(pid, program):
    """What the program's addresses were moved by at load: the start of its
    first mapping for a PIE, 0 for a program linked at fixed addresses."""
    with open(program, "rb") as f:
        header = f.read(18)
    if struct.unpack_from("<H", header, 16)[0] != 3:  # e_type ET_DYN
        return 0
    real = os.path.realpath(program)
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            fields = line.split()
            if len(fields) > 5 and fields[5] == real and int(fields[2], 16) == 0:
                return int(fields[0].split("-")[0], 16)
    raise RuntimeError(f"{program} is not mapped")


def executed_addresses(argv, stdin_path, env):
    """Every instruction address the run executed, as the program's link
    placed it (a PIE's load address taken off), by single-stepping it; and
    the run's exit status. x86-64 only; about 50,000 instructions a second."""
    if platform.machine() != "x86_64":
        raise TraceUnavailable("single-stepping reads rip, which only x86-64 has")
    pid = _start(argv, stdin_path, env)
    bias = _load_bias(pid, argv[0])
    addresses = set()
    signal = 0  # one the program received, passed on with the next step
    while True:
        addresses.add(_ptrace(_PEEKUSER, pid, _X86_64_RIP) & (2**64 - 1))
        _ptrace(_SINGLESTEP, pid, 0, signal)
        _, status = os.waitpid(pid, 0)
        if os.WIFEXITED(status) or os.WIFSIGNALED(status):
            return {a - bias for a in addresses}, os.waitstatus_to_exitcode(status)
        signal = 0 if os.WSTOPSIG(status) == _SIGTRAP else os.WSTOPSIG(status)


def main():
    """bench/traced_run.py PROGRAM [INPUT]: where the program's resident pages
    are as a run of it exits (the complete golden run unless INPUT is given)."""
    import sys
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if len(sys.argv) < 2:
        sys.exit(main.__doc__)
    program = os.path.abspath(sys.argv[1])
    stdin_path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        root, "tests", "program", "data", "woman_50_lifestyle_example.in")
    peak, mappings, pages, code = resident_at_exit([program], stdin_path, {"LANG": "C",
                                                                             "LC_ALL": "C"})
    print(f"{program} <{os.path.basename(stdin_path)}: exit status {code}, peak {peak} KiB")
    print(f"  {'mapping':<40}{'perms':>6}{'mapped':>9}{'resident':>10}")
    for start, end, perms, name, resident in mappings:
        if resident:
            print(f"  {os.path.basename(name):<40}{perms:>6}{(end - start) // 1024:>6} KiB"
                  f"{resident:>6} KiB")
    print("  resident pages of code, one character a 4 KiB page, a line a 256 KiB:")
    for start, present in pages.items():
        name = next(m[3] for m in mappings if m[0] == start)
        print(f"  {os.path.basename(name)} at {start:#x}:")
        marks = "".join("#" if p else "." for p in present)
        for i in range(0, len(marks), 64):
            print(f"    {marks[i:i + 64]}")


if __name__ == "__main__":
    main()
