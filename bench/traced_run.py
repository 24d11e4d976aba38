"""A program's exact peak resident set, read under ptrace as it exits.

GNU time's %M (the rusage peak) comes from per-CPU counters that the kernel
folds in batches, so it can fall up to a few hundred KiB short of the pages
really mapped: a program of 700 KiB resident reads as 548 KiB, one of 1,100
as 870 to 980. The peak here is the process's VmHWM, read at the stop the
kernel makes as it begins to exit (PTRACE_EVENT_EXIT), when every page of the
run is still mapped and /proc sums the counters exactly.
"""

import ctypes
import os

_libc = ctypes.CDLL(None, use_errno=True)
_libc.ptrace.argtypes = [ctypes.c_long, ctypes.c_long, ctypes.c_void_p, ctypes.c_void_p]
_libc.ptrace.restype = ctypes.c_long

_TRACEME, _CONT, _SETOPTIONS = 0, 7, 0x4200
_O_TRACEEXIT, _EVENT_EXIT = 0x40, 6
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


def peak_at_exit(argv, stdin_path, env):
    """The run's peak resident set in KiB, and its exit status."""
    pid = _start(argv, stdin_path, env)
    try:
        _at_exit(pid)
        with open(f"/proc/{pid}/status") as status:
            peak = next(int(l.split()[1]) for l in status if l.startswith("VmHWM:"))
    finally:
        _ptrace(_CONT, pid)
        _, code = os.waitpid(pid, 0)
    return peak, os.waitstatus_to_exitcode(code)
