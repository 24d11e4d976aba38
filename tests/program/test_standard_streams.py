#!/usr/bin/env python3
"""Standard input, output or error closed by the caller (`>&-`, `2>&-`,
`<&-`): what would have been written there fails, or is lost, as on a
closed descriptor, and never lands in a file that the program opens for
the run (the transcript, the report). Standard output or error appended
to the table that --batch reads, or written into the pipe it comes
through: a usage error, not rows read back without end.
Standard input left non-blocking by the caller: waited on, as a blocking
one is, on every path that reads it.

Usage: test_standard_streams.py PATH-TO-LIFEEXP
"""

import fcntl
import os
import resource
import subprocess
import tempfile
import time
import unittest

import scripted

CLOSED_OUTPUT = b"lifeexp: cannot write output: Bad file descriptor\n"


def finish(process, stdin=None):
    """Standard output and error of `process`, which is killed when it does
    not end in time: no test leaves it running."""
    try:
        return process.communicate(stdin, timeout=scripted.TIMEOUT)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        raise


def run_closed(fd, *arguments, stdin=b""):
    """The program with descriptor `fd` closed, the other two on pipes (the
    closed one's pipe is opened and then closed in the child)."""
    process = subprocess.Popen([scripted.PROGRAM, *arguments], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               preexec_fn=lambda: os.close(fd))
    out, err = finish(process, stdin)
    return process.returncode, out, err


class ClosedStreams(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.golden = scripted.Golden("man_40_heredity_example")

    def tearDown(self):
        for name in os.listdir(self.dir):
            os.unlink(os.path.join(self.dir, name))
        os.rmdir(self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def test_closed_output_is_an_output_failure_never_the_transcript(self):
        # The transcript opened where standard output was would get the
        # screen twice, and the run would report success.
        status, _, err = run_closed(1, "--transcript=" + self.path("t"), stdin=self.golden.input)
        self.assertEqual((status, err), (1, CLOSED_OUTPUT))
        transcript = scripted.read_bytes(self.path("t"))
        self.assertTrue(self.golden.output.startswith(transcript))

    def test_closed_output_leaves_no_report(self):
        # The report's new file would get the screen, then the report after it.
        status, _, err = run_closed(1, "--report=" + self.path("r"), stdin=self.golden.input)
        self.assertEqual((status, err), (1, CLOSED_OUTPUT))
        self.assertEqual(os.listdir(self.dir), [])

    def test_closed_output_is_no_file_that_an_option_names(self):
        # The run writes nothing to standard output (-q, no estimate), and
        # its report goes to /dev/null, which the closed output is not.
        status, _, err = run_closed(1, "-q", "--report=/dev/null", stdin=b"40\n")
        self.assertEqual((status, err), (0, b""))

    def test_closed_output_of_a_batch_is_an_output_failure(self):
        # The table's own file taken for standard output is no usage error.
        table = self.path("table.csv")
        with open(table, "w") as f:
            f.write("age,sex\n40,m\n")
        status, _, err = run_closed(1, "--batch=" + table)
        self.assertEqual((status, err), (1, CLOSED_OUTPUT))

    def test_closed_error_stream_keeps_messages_out_of_the_transcript(self):
        # --strict's line about the input that ended goes nowhere.
        expected = scripted.run("--strict", stdin=b"40\n")
        self.assertEqual(expected.returncode, 4)
        self.assertNotEqual(expected.stderr, b"")
        status, out, _ = run_closed(2, "--strict", "--transcript=" + self.path("t"),
                                    stdin=b"40\n")
        self.assertEqual((status, out), (4, expected.stdout))
        self.assertEqual(scripted.read_bytes(self.path("t")), expected.stdout)

    def test_closed_input_is_input_that_cannot_be_read(self):
        status, out, err = run_closed(0, "--transcript=" + self.path("t"))
        self.assertEqual((status, err), (1, b"lifeexp: cannot read input: Bad file descriptor\n"))
        self.assertEqual(scripted.read_bytes(self.path("t")), out)


class ErrorStreamIsTheTable(unittest.TestCase):
    def test_messages_appended_to_the_table_are_a_usage_error(self):
        # Each bad row's line would be read back as another bad row. Under a
        # file-size limit, so that a program that loops stops at 1 MiB.
        def limited():
            resource.setrlimit(resource.RLIMIT_FSIZE, (1 << 20, 1 << 20))

        with tempfile.TemporaryDirectory() as directory:
            table = os.path.join(directory, "table.csv")
            for argument, stdin in (("--batch=" + table, os.devnull), ("--batch=-", table)):
                with self.subTest(argument=argument):
                    with open(table, "wb") as f:
                        f.write(b"age,sex\n40\n")
                    with open(table, "ab") as err, open(stdin, "rb") as inp:
                        result = subprocess.run([scripted.PROGRAM, argument], stdin=inp,
                                                stdout=subprocess.PIPE, stderr=err,
                                                preexec_fn=limited, timeout=scripted.TIMEOUT)
                    name = table if stdin == os.devnull else "standard input"
                    self.assertEqual((result.returncode, result.stdout), (2, b""))
                    self.assertEqual(scripted.read_bytes(table).decode(),
                                     f"age,sex\n40\nlifeexp: the messages would be written to "
                                     f"{name}, which it is read from\n"
                                     "Try 'lifeexp --help' for more information.\n")

    def test_a_stream_into_the_pipe_of_the_table_is_a_usage_error(self):
        # `2>/dev/stdin` (or 1>) on a pipe: the write end of the pipe the
        # table comes through; each line written would come back as a row.
        for stream in ("stdout", "stderr"):
            with self.subTest(stream=stream):
                reading, writing = os.pipe()
                os.write(writing, b"age,sex\n40\n")
                streams = {"stdout": subprocess.PIPE, "stderr": subprocess.PIPE, stream: writing}
                try:
                    process = subprocess.Popen([scripted.PROGRAM, "--batch=-"], stdin=reading,
                                               **streams)
                finally:
                    os.close(reading)
                    os.close(writing)
                out, err = finish(process)
                self.assertEqual(process.returncode, 2)
                if stream == "stdout":
                    self.assertEqual(err.decode(), "lifeexp: the table would be written to "
                                     "standard input, which it is read from\n"
                                     "Try 'lifeexp --help' for more information.\n")
                else:
                    self.assertEqual(out, b"")


def sleeping_or_gone(pid):
    """Whether the process waits in the kernel (for input) or has ended."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] in "SZ"
    except FileNotFoundError:
        return True


class NonBlockingInput(unittest.TestCase):
    def test_input_that_is_not_there_yet_is_waited_for(self):
        golden = scripted.Golden("man_41_checkup")
        answers = ("age=41\nsex=m\n").encode()
        table = b"age,sex\n41,m\n"
        cases = [(["-q"], golden.input, b"68.9\n"),
                 (["--answers=-", "--report=-", "-q"], answers, b'"answer": "m"'),
                 (["--batch=-"], table, b"\n1,end-of-input,71.9,")]
        for arguments, stdin, expected in cases:
            with self.subTest(arguments=arguments):
                reading, writing = os.pipe()
                fcntl.fcntl(reading, fcntl.F_SETFL,
                            fcntl.fcntl(reading, fcntl.F_GETFL) | os.O_NONBLOCK)
                process = subprocess.Popen([scripted.PROGRAM, *arguments], stdin=reading,
                                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                os.close(reading)
                # The input comes once the program has found none and waits.
                deadline = time.monotonic() + scripted.TIMEOUT
                while not sleeping_or_gone(process.pid) and time.monotonic() < deadline:
                    time.sleep(0.01)
                try:
                    os.write(writing, stdin)
                except BrokenPipeError:
                    pass  # the program has gone: its status and message tell why
                os.close(writing)
                out, err = finish(process)
                self.assertEqual((process.returncode, err), (0, b""))
                self.assertIn(expected, out)


if __name__ == "__main__":
    scripted.main(__doc__)
