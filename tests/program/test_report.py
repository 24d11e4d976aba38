#!/usr/bin/env python3
"""--report: every golden run's report is valid against the report's JSON
schema (doc/lifeexp-report.schema.json) and agrees with the run's own
transcript: each adjustment line rebuilt from the report's numbers stands in
the transcript, in order, and no other; the base line, the final line, the
answers as typed, the age, the sex and how the run ended. Then how the file
is written: whole, through a link, to a device, to standard output, and
not at all when it cannot be.

Usage: test_report.py PATH-TO-LIFEEXP
"""

import json
import os
import pwd
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unicodedata
import unittest

import scripted

ADJUSTMENT_LINE = re.compile(r"^ {9}[ -][0-9.]")


def shown(number):
    """A report's number as the screen shows it: with its sign character."""
    return number if number.startswith("-") else " " + number


def adjustment_line(a):
    """The line an adjustment printed, rebuilt from the report; up to "="
    when a stop came before the new value."""
    line = " " * 9 + shown(a["before"]) + " "
    if a["operand"] is None:
        return line + a["label"] + shown(a["after"]) + " "
    operator = " - 3x" if a["label"] == "- 3x" else a["label"]
    line += operator + shown(a["operand"]) + " ="
    return line if a["after"] is None else line + shown(a["after"]) + " "


# The glyphs of the screen's codes 0 to 31 (code page 437's; Python's codec
# gives the C0 controls): 0 shows as a blank.
SCREEN_GLYPHS_BELOW_32 = (" \u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642"
                          "\u2640\u266a\u266b\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac"
                          "\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc")


# The line entry's keys that change what is already typed (Backspace, Del,
# Left, Ctrl-End, Esc on a stream).
EDITING_KEYS = re.compile(rb"[\x08\x7f\x1d\x05\x1b]")


def typed_lines(data):
    """The answer lines of an input: each complete line, and a last one left
    without its Enter unless the break key ends it."""
    pieces = data.split(b"\n")
    lines = pieces[:-1]
    if pieces[-1] and b"\x03" not in pieces[-1]:
        lines.append(pieces[-1])
    return [line.decode("ascii") for line in lines]


class Reports(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lifeexp-report-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def report_of(self, golden, *extra):
        path = os.path.join(self.dir, golden.name + ".json")
        result = scripted.run(*golden.args, *extra, "--report=" + path, stdin=golden.input)
        self.assertEqual(result.returncode, 0, golden.name)
        self.assertEqual(result.stderr, b"", golden.name)
        # The report changes nothing of the transcript.
        self.assertEqual(result.stdout, golden.output, golden.name)
        with open(path, "rb") as f:
            return scripted.load_report(f.read(), " ".join([golden.name, *extra]))

    def test_every_golden_run_is_valid_against_the_schema(self):
        reports = [[g.name, self.report_of(g)] for g in scripted.golden_runs()]
        errors = scripted.schema_errors(reports)
        if errors is None:
            self.skipTest("python3-jsonschema not found (Debian package python3-jsonschema)")
        self.assertEqual(sorted(errors), sorted(g.name for g in scripted.golden_runs()))
        for name, found in errors.items():
            with self.subTest(run=name):
                self.assertEqual(found, [])

    def test_every_golden_run_agrees_with_its_transcript(self):
        for golden in scripted.golden_runs():
            with self.subTest(run=golden.name):
                if "--columns=40" in golden.args:
                    self.check_forty_columns(golden)
                else:
                    self.check_against_transcript(golden, self.report_of(golden))

    def check_forty_columns(self, golden):
        """A run at 40 columns is reported as the same run at 80 is."""
        report = self.report_of(golden)
        self.assertEqual(report["width"], 40)
        wide = scripted.Golden(golden.name)
        wide.args = [a for a in golden.args if a != "--columns=40"]
        wide.output = scripted.run(*wide.args, stdin=golden.input).stdout
        wide_report = self.report_of(wide)
        self.assertEqual(wide_report["width"], 80)
        report["width"] = 80
        self.assertEqual(report, wide_report)

    def check_against_transcript(self, golden, report):
        transcript = golden.output.decode("utf-8")
        rows = transcript.split("\n")
        self.assertEqual(report["width"], 80)

        # Each adjustment line, rebuilt, in the order of the transcript's.
        adjustments = [q["adjustment"] for q in report["questions"] if q["adjustment"]]
        printed = [row for row in rows if ADJUSTMENT_LINE.match(row)]
        self.assertEqual([adjustment_line(a) for a in adjustments], printed)
        # Each estimate goes on from the one before.
        for before, after in zip(adjustments, adjustments[1:]):
            self.assertEqual(before["after"], after["before"])

        # Every line typed, refused or read, as typed and in order.
        typed = []
        for q in report["questions"]:
            typed += q["refused"]
            if q["answer"] is not None:
                typed.append(q["answer"])
        # (The lines of a run that edits them are what its editing keys leave,
        # which its transcript shows; only lines typed straight are compared.)
        if not EDITING_KEYS.search(golden.input):
            self.assertEqual(typed, typed_lines(golden.input))

        questions = {q["id"]: q for q in report["questions"]}
        self.assertEqual(report["age"], questions[140]["read"])
        self.assertEqual(report["sex"], questions[170]["read"] if 170 in questions and
                         questions[170]["answer"] is not None else None)
        if report["base"] is not None:
            self.assertIn(f"Your base life expectancy is{shown(report['base'])} years.", rows)
            if adjustments:
                self.assertEqual(adjustments[0]["before"], report["base"])
        if report["final"] is not None:
            self.assertIn(f"      YOUR LIFE EXPECTANCY IS{shown(report['final'])} YEARS", rows)
            self.assertEqual(adjustments[-1]["after"], report["final"])

        ending = report["ending"]
        kind = ending["kind"]
        if kind == "estimate":
            self.assertIsNotNone(report["final"])
        else:
            self.assertIsNone(report["final"])
        self.assertEqual(kind == "under-20", "Sorry, you must be at least 20." in rows)
        self.assertEqual(kind in ("break", "end-of-input"), transcript.endswith("\n*Break*\n"))
        if kind in ("break", "end-of-input"):
            self.assertEqual(kind == "break", b"\x03" in golden.input)
            self.assertFalse(report["questions"][-1]["answer"])
        self.assertEqual(kind == "stop", bool(re.search(r"\n[A-Za-z ]+ in line \d+\n\n$",
                                                        transcript)))
        if kind == "stop":
            self.assertTrue(transcript.endswith(f"\n{ending['message']} in line "
                                                f"{ending['line']}\n\n"))

    def test_a_stop_leaves_the_adjustment_without_its_new_value(self):
        golden = scripted.Golden("overflow_cases_line_770")
        report = self.report_of(golden)
        self.assertEqual(report["ending"], {"kind": "stop", "message": "Overflow", "line": 770})
        last = report["questions"][-1]
        self.assertEqual((last["id"], last["answer"], last["read"]), (750, "1E38", "1E+38"))
        # The product 3 × 1E+38 is what overflowed: no change was worked out.
        self.assertEqual(last["adjustment"], {"line": 770, "label": "- 3x", "operand": "1E+38",
                                              "change": None, "before": "75.3", "after": None})

    def test_a_break_leaves_the_question_unanswered(self):
        report = self.report_of(scripted.Golden("break_ctrl_c_at_prompt"))
        self.assertEqual(report["ending"], {"kind": "break"})
        last = report["questions"][-1]
        self.assertEqual((last["id"], last["answer"], last["read"], last["adjustment"]),
                         (470, None, None, None))

    def test_a_refused_answer_and_how_text_answers_are_read(self):
        report = self.report_of(scripted.Golden("woman_30_refusals"))
        questions = {q["id"]: q for q in report["questions"]}
        self.assertEqual((questions[170]["refused"], questions[170]["answer"],
                          questions[170]["read"]), ([""], "Female", "woman"))
        self.assertEqual((questions[470]["refused"], questions[470]["read"]), (["eighty"], "80"))
        self.assertEqual((questions[2080]["answer"], questions[2080]["read"]),
                         ("both", "sedentary"))
        self.assertEqual((questions[2220]["answer"], questions[2220]["read"]), ("r", "rural"))
        self.assertEqual(questions[420]["read"], "yes")  # an empty answer is not a no
        self.assertEqual(questions[420]["question"],
                         "Did at least two of your grandparents live to age 80 or more")


    def test_refused_lines_are_counted_and_the_first_ten_kept(self):
        """However many lines a question refuses, the report keeps the first
        ten in order and counts them all, so that its size is bounded; the
        answer and the other questions' lines are as typed."""
        for refusals in (0, 1, 9, 10, 11, 100_000):
            with self.subTest(refusals=refusals):
                typed = [b"x%d" % n for n in range(refusals)]
                data = b"".join(line + b"\n" for line in typed) + b"40\nm\nnot,one\nyes\n"
                path = os.path.join(self.dir, "r.json")
                result = scripted.run("--report=" + path, "--summary", stdin=data)
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                with open(path, "rb") as f:
                    report = scripted.load_report(f.read(), f"{refusals} refusals")
                questions = {q["id"]: q for q in report["questions"]}
                age = questions[140]
                self.assertEqual(age["refused"], [line.decode() for line in typed[:10]])
                self.assertEqual((age["refusals"], age["answer"], age["read"]),
                                 (refusals, "40", "40"))
                self.assertEqual((questions[170]["refused"], questions[170]["refusals"]), ([], 0))
                self.assertEqual((questions[420]["refused"], questions[420]["refusals"],
                                  questions[420]["answer"]), (["not,one"], 1, "yes"))
                self.assertLess(os.path.getsize(path), 8000)

    def test_every_code_an_answer_can_hold_is_a_json_character(self):
        """The report is UTF-8 JSON whatever was typed: each code of the
        screen as the glyph it shows (the code page's, from Python's codec
        for the upper half), none a control character, and what was typed
        raw comes back as glyphs that typed again give the same answers."""
        def refused_lines(lines):
            # Ten at a time: the most that a question keeps.
            refused = []
            for at in range(0, len(lines), 10):
                data = b"\n".join(lines[at:at + 10]) + b"\n40\nm\n"
                result = scripted.run("--report=-", stdin=data)
                report = scripted.load_report(result.stdout, "refused lines")
                age = report["questions"][0]
                self.assertEqual((age["id"], age["answer"]), (140, "40"))
                self.assertEqual(len(age["refused"]), len(lines[at:at + 10]))
                self.assertEqual(age["refusals"], len(age["refused"]))
                refused += age["refused"]
            return refused

        def by_sixteen(text):
            return [text[i:i + 16] for i in range(0, len(text), 16)]

        # Codes 1 to 255 typed as their glyphs in UTF-8, and the two that
        # JSON escapes.
        glyphs = (SCREEN_GLYPHS_BELOW_32[1:] + "".join(map(chr, range(32, 127))) + "\u2302" +
                  bytes(range(128, 256)).decode("cp437"))
        lines = by_sixteen(glyphs) + ['say "\\"']
        self.assertEqual(refused_lines([line.encode() for line in lines]), lines)

        # Every byte below 128 typed raw but the three that end a line or the
        # run (some are editing keys, and act as such).
        raw = by_sixteen(bytes(b for b in range(1, 128) if b not in b"\n\r\x03"))
        refused = refused_lines(raw)
        for line in refused:
            self.assertFalse([c for c in line if unicodedata.category(c) == "Cc"], line)
        self.assertEqual(refused_lines([line.encode() for line in refused]), refused)


class Writing(unittest.TestCase):
    GOLDEN = "man_40_heredity_example"

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lifeexp-report-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.golden = scripted.Golden(self.GOLDEN)

    def run_with(self, report):
        return scripted.run("--report=" + report, stdin=self.golden.input)

    def test_an_unwritable_report_is_one_line_and_status_1_before_the_run(self):
        """Found before the first question: nothing is run, nothing is left."""
        loop = os.path.join(self.dir, "loop.json")
        os.symlink("loop.json", loop)
        cases = [(os.path.join(self.dir, "missing", "r.json"), "No such file or directory"),
                 (self.dir, "Is a directory"),
                 (os.path.join(self.dir, "loop.json", "r.json"), "Too many levels of symbolic links"),
                 (loop, "Too many levels of symbolic links")]
        for path, reason in cases:
            result = self.run_with(path)
            self.assertEqual(result.returncode, 1, path)
            self.assertEqual(result.stderr.decode(),
                             f"lifeexp: cannot write report {path}: {reason}\n")
            self.assertEqual(result.stdout, b"")
        # Nothing is left behind: no half-written file, no temporary one.
        self.assertEqual(os.listdir(self.dir), ["loop.json"])

    def run_as(self, report, program=None, **how):
        """The golden run with --report=`report`, started by subprocess.run
        with `how` (user, umask, ...)."""
        return subprocess.run([program or scripted.PROGRAM, "--report=" + report],
                              input=self.golden.input, capture_output=True,
                              timeout=scripted.TIMEOUT, **how)

    def assert_refused(self, result, path, reason, before_the_run=True):
        self.assertEqual(result.returncode, 1, path)
        self.assertEqual(result.stderr.decode(),
                         f"lifeexp: cannot write report {path}: {reason}\n")
        self.assertEqual(result.stdout, b"" if before_the_run else self.golden.output)

    def test_a_report_that_may_not_be_written(self):
        """A directory that may not be written, and a file that may not be
        (in a directory that may): refused as opening the file would be, and
        nothing is replaced or left behind. Run as a user other than root,
        to whom permissions do not apply."""
        who = {}
        if os.geteuid() == 0:
            try:
                nobody = pwd.getpwnam("nobody")
            except KeyError:
                self.skipTest("no user 'nobody' to run as")
            who = {"user": nobody.pw_uid, "group": nobody.pw_gid, "extra_groups": []}
        os.chmod(self.dir, 0o755)
        # A copy that the other user can run, wherever the program was built.
        program = shutil.copy(scripted.PROGRAM, os.path.join(self.dir, "lifeexp"))
        closed = os.path.join(self.dir, "closed")
        os.mkdir(closed, 0o555)
        path = os.path.join(closed, "r.json")
        self.assert_refused(self.run_as(path, program=program, **who), path, "Permission denied")
        self.assertEqual(os.listdir(closed), [])

        open_dir = os.path.join(self.dir, "open")
        os.mkdir(open_dir)
        os.chmod(open_dir, 0o777)
        path = os.path.join(open_dir, "r.json")
        with open(path, "w") as f:
            f.write("kept")
        os.chmod(path, 0o444)
        self.assert_refused(self.run_as(path, program=program, **who), path, "Permission denied")
        self.assertEqual(os.listdir(open_dir), ["r.json"])
        with open(path) as f:
            self.assertEqual(f.read(), "kept")

    def test_another_users_file_in_a_sticky_directory_is_refused_before_the_run(self):
        """As /tmp is: the file may be written, but only its owner (or the
        directory's) may replace it; found before the first question, the
        file kept and nothing left beside it."""
        if os.geteuid() != 0:
            self.skipTest("only root can make another user's file to try")
        try:
            nobody = pwd.getpwnam("nobody")
        except KeyError:
            self.skipTest("no user 'nobody' to run as")
        os.chmod(self.dir, 0o755)
        program = shutil.copy(scripted.PROGRAM, os.path.join(self.dir, "lifeexp"))
        sticky = os.path.join(self.dir, "sticky")
        os.mkdir(sticky)
        os.chmod(sticky, 0o1777)
        path = os.path.join(sticky, "r.json")
        with open(path, "w") as f:
            f.write("kept")
        os.chmod(path, 0o666)
        result = self.run_as(path, program=program, user=nobody.pw_uid, group=nobody.pw_gid,
                             extra_groups=[])
        self.assert_refused(result, path, "Operation not permitted (another user's file, in a "
                            "directory that lets only its owner replace it)")
        self.assertEqual(os.listdir(sticky), ["r.json"])
        with open(path) as f:
            self.assertEqual(f.read(), "kept")

    def test_a_write_that_fails_leaves_the_old_file_and_no_other(self):
        """Whole or not at all: a write cut short (a file size limit of 1000
        bytes, its signal ignored, so that write() fails with EFBIG) leaves
        the report that was there and no temporary file."""
        path = os.path.join(self.dir, "r.json")
        with open(path, "w") as f:
            f.write("the last run's report")

        def limit_file_size():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (1000, 1000))

        result = self.run_as(path, preexec_fn=limit_file_size)
        self.assert_refused(result, path, "File too large", before_the_run=False)
        self.assertEqual(os.listdir(self.dir), ["r.json"])
        with open(path) as f:
            self.assertEqual(f.read(), "the last run's report")

    def test_a_new_report_has_the_mode_of_any_new_file(self):
        """0666 less the umask, as a file that the shell's > creates."""
        for mask in (0o022, 0o077, 0o002, 0o000):
            with self.subTest(umask=oct(mask)):
                path = os.path.join(self.dir, f"r{mask:o}.json")
                result = self.run_as(path, umask=mask)
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                ordinary = os.path.join(self.dir, f"ordinary{mask:o}")
                subprocess.run(["sh", "-c", f"umask {mask:o}; : > '{ordinary}'"], check=True)
                self.assertEqual(oct(os.stat(path).st_mode & 0o7777),
                                 oct(os.stat(ordinary).st_mode & 0o7777))
        self.assertEqual(oct(os.stat(os.path.join(self.dir, "r22.json")).st_mode & 0o777),
                         oct(0o644))

    def test_a_name_as_long_as_a_name_can_be(self):
        name = "r" * (os.pathconf(self.dir, "PC_NAME_MAX") - len(".json")) + ".json"
        path = os.path.join(self.dir, name)
        result = self.run_with(path)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        with open(path, "rb") as f:
            self.assertEqual(scripted.load_report(f.read(), "long name")["final"], "72.3")
        self.assertEqual(os.listdir(self.dir), [name])

    def test_a_report_replaces_the_file_a_link_names(self):
        target = os.path.join(self.dir, "target.json")
        link = os.path.join(self.dir, "link.json")
        with open(target, "w") as f:
            f.write("old, and longer than nothing" * 1000)
        os.chmod(target, 0o640)
        os.symlink("target.json", link)
        self.assertEqual(self.run_with(link).returncode, 0)
        self.assertTrue(os.path.islink(link))
        with open(target, "rb") as f:
            self.assertEqual(scripted.load_report(f.read(), "link")["ending"],
                             {"kind": "estimate"})
        self.assertEqual(os.stat(target).st_mode & 0o777, 0o640)
        self.assertEqual(sorted(os.listdir(self.dir)), ["link.json", "target.json"])

    def test_a_dangling_link_is_followed(self):
        """As the shell's > would: the file the link names is made, and the
        link stays a link; through a chain of links, relative to each
        link's own directory."""
        sub = os.path.join(self.dir, "sub")
        os.mkdir(sub)
        os.symlink("sub/middle.json", os.path.join(self.dir, "link.json"))
        os.symlink("../target.json", os.path.join(sub, "middle.json"))
        result = self.run_with(os.path.join(self.dir, "link.json"))
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertTrue(os.path.islink(os.path.join(self.dir, "link.json")))
        self.assertTrue(os.path.islink(os.path.join(sub, "middle.json")))
        with open(os.path.join(self.dir, "target.json"), "rb") as f:
            self.assertEqual(scripted.load_report(f.read(), "two links")["final"], "72.3")
        self.assertEqual(sorted(os.listdir(self.dir)), ["link.json", "sub", "target.json"])
        self.assertEqual(os.listdir(sub), ["middle.json"])

    def test_a_replaced_file_keeps_its_owner_and_group(self):
        """Where the process may give them: as root, any owner; as another
        user, a group the user is in."""
        path = os.path.join(self.dir, "r.json")
        with open(path, "w") as f:
            f.write("the last run's report")
        os.chmod(path, 0o664)
        if os.geteuid() == 0:
            try:
                nobody = pwd.getpwnam("nobody")
            except KeyError:
                self.skipTest("no user 'nobody' to own the file")
            owner = (nobody.pw_uid, nobody.pw_gid)
        else:
            others = [g for g in os.getgroups() if g != os.getegid()]
            if not others:
                self.skipTest("the user is in no group but its own")
            owner = (os.geteuid(), others[0])
        os.chown(path, *owner)
        result = self.run_with(path)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        status = os.stat(path)
        self.assertEqual((status.st_uid, status.st_gid), owner)
        self.assertEqual(status.st_mode & 0o7777, 0o664)
        with open(path, "rb") as f:
            self.assertEqual(scripted.load_report(f.read(), "owner kept")["final"], "72.3")

    def test_a_run_killed_on_the_way_leaves_no_other_file(self):
        """Kills at random moments around the report's writing (the last part
        of a run that refuses many answers first), into a directory that
        holds the last run's report and into one that holds nothing: what is
        left is the old report or the new one, whole, and no other file. A
        signal that can be caught; and SIGKILL where no report was there, as
        the new file has no name until it is complete. (SIGKILL between the
        two steps that replace an old report could leave its hidden name.)"""
        data = b"x\n" * 20_000 + self.golden.input
        started = time.monotonic()
        self.assertEqual(scripted.run("--report=" + os.path.join(self.dir, "t.json"),
                                      stdin=data).returncode, 0)
        length = time.monotonic() - started
        os.unlink(os.path.join(self.dir, "t.json"))
        rng = random.Random(19)
        cases = [(True, signal.SIGTERM), (True, signal.SIGINT), (True, signal.SIGHUP),
                 (False, signal.SIGKILL), (False, signal.SIGTERM)]
        for old, kill in cases:
            with self.subTest(old_report=old, signal=kill.name):
                directory = tempfile.mkdtemp(dir=self.dir)
                path = os.path.join(directory, "r.json")
                if old:
                    with open(path, "w") as f:
                        f.write("the last run's report")
                for _ in range(40):
                    if not old and os.path.exists(path):
                        os.unlink(path)  # each run's report a new file
                    process = subprocess.Popen([scripted.PROGRAM, "--report=" + path],
                                               stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL)
                    process.stdin.write(data)
                    process.stdin.close()
                    time.sleep(rng.uniform(0.5, 1.3) * length)
                    process.send_signal(kill)
                    process.wait(timeout=scripted.TIMEOUT)
                    self.assertIn(os.listdir(directory), ([], ["r.json"]))
                    if os.path.exists(path):
                        with open(path, encoding="utf-8") as f:
                            text = f.read()
                        # (An interrupt breaks the run off: its report is whole too.)
                        if text != "the last run's report":
                            report = scripted.load_report(text.encode(), "killed")
                            self.assertEqual(report["program"], "lifeexp")

    def test_a_device_is_written_in_place(self):
        result = self.run_with("/dev/null")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertTrue(os.path.exists("/dev/null") and not os.path.isfile("/dev/null"))

    def run_to_files(self, arguments, out, err, append=True):
        """The golden run with `arguments`, standard output and standard
        error opened on the files `out` and `err` (for appending, as >>
        does, or from their start, as 1<> does)."""
        flags = os.O_WRONLY | os.O_CREAT | (os.O_APPEND if append else 0)
        with open(os.open(out, flags), "wb") as stdout, open(os.open(err, flags), "wb") as stderr:
            return subprocess.run([scripted.PROGRAM, *arguments], input=self.golden.input,
                                  stdout=stdout, stderr=stderr, timeout=scripted.TIMEOUT)

    def test_a_name_of_the_runs_own_stream_is_written_through_it(self):
        """--report=/dev/stdout (or /proc/self/fd/1, or /dev/stderr) where
        that stream is a regular file: the report follows what the stream
        holds, as with -, and replaces nothing."""
        out, err = os.path.join(self.dir, "out"), os.path.join(self.dir, "err")
        for report, stream in [("/dev/stdout", "out"), ("/proc/self/fd/1", "out"),
                               ("/dev/stderr", "err"), ("/proc/self/fd/2", "err"),
                               (out, "out")]:
            for append in (True, False):
                with self.subTest(report=report, append=append):
                    for path in (out, err):
                        with open(path, "w") as f:
                            f.write("x\n")
                    result = self.run_to_files(["--report=" + report], out, err, append)
                    self.assertEqual(result.returncode, 0)
                    with open(out, "rb") as f:
                        written = {"out": f.read()}
                    with open(err, "rb") as f:
                        written["err"] = f.read()
                    # Without O_APPEND the run writes over the file from its start.
                    start = b"x\n" if append else b""
                    run = start + self.golden.output
                    held = {"out": run, "err": b"x\n"}
                    text = written[stream]
                    head = held[stream] if stream == "out" else start
                    self.assertTrue(text.startswith(head), text[:80])
                    written_report = scripted.load_report(text[len(head):], "through " + report)
                    self.assertEqual(written_report["final"], "72.3")
                    other = "err" if stream == "out" else "out"
                    self.assertEqual(written[other], held[other])

    def test_an_output_that_would_destroy_an_input_or_the_other_is_a_usage_error(self):
        """Before anything is opened or run (status 2), as cat says "input
        file is output file": each name compared as the file it leads to, by
        device and inode, or for a file not made yet by its directory and
        name. The files are as they were, and no file is made."""
        kept = b"140=40\n170=m\n"
        answers = "in.txt"
        os.symlink("in.txt", os.path.join(self.dir, "link"))
        os.symlink("new.txt", os.path.join(self.dir, "dangling"))
        replace = "input file is output file (the report would replace it)"
        empty = "input file is output file (the transcript would empty it)"
        one = "the report and the transcript would be one file"
        cases = [  # arguments, standard input, output and error streams, message
            (["--transcript=in.txt"], answers, None, "in.txt: " + empty),
            (["--report=in.txt"], answers, None, "in.txt: " + replace),
            (["--report=link"], answers, None, "link: " + replace),
            (["--answers=in.txt", "--report=in.txt"], None, None, "in.txt: " + replace),
            (["--answers=link", "--transcript=./in.txt"], None, None, "./in.txt: " + empty),
            (["--answers=-", "--report=in.txt"], answers, None, "in.txt: " + replace),
            (["--report=in.txt", "--transcript=link"], None, None, "in.txt: " + one),
            (["--report=new.txt", "--transcript=./new.txt"], None, None, "new.txt: " + one),
            (["--report=dangling", "--transcript=new.txt"], None, None, "dangling: " + one),
            (["--transcript=/dev/stdout"], None, "stdout",
             "/dev/stdout: the transcript would be the run's own output"),
            (["--transcript=/proc/self/fd/2"], None, "stderr",
             "/proc/self/fd/2: the transcript would be the run's own error stream"),
        ]
        for arguments, stdin, stream, message in cases:
            with self.subTest(arguments=arguments, stdin=stdin, stream=stream):
                path = os.path.join(self.dir, answers)
                with open(path, "wb") as f:
                    f.write(kept)
                files = {"stdin": subprocess.DEVNULL, "stdout": subprocess.PIPE,
                         "stderr": subprocess.PIPE}
                if stdin:
                    files["stdin"] = open(path, "rb")
                if stream:
                    files[stream] = open(path, "ab")
                try:
                    result = subprocess.run([scripted.PROGRAM, *arguments], cwd=self.dir,
                                            timeout=scripted.TIMEOUT, **files)
                finally:
                    for name in ("stdin", stream):
                        if name and hasattr(files[name], "close"):
                            files[name].close()
                self.assertEqual(result.returncode, 2)
                if stream != "stdout":
                    self.assertEqual(result.stdout, b"")
                if stream != "stderr":
                    self.assertEqual(result.stderr.decode(),
                                     f"lifeexp: {message}\nTry 'lifeexp --help' for more "
                                     "information.\n")
                with open(path, "rb") as f:
                    self.assertEqual(f.read(), kept + (b"" if stream != "stderr" else
                                                       f"lifeexp: {message}\n".encode() +
                                                       b"Try 'lifeexp --help' for more "
                                                       b"information.\n"))
                self.assertEqual(sorted(os.listdir(self.dir)), ["dangling", "in.txt", "link"])
        # Two new names in one directory are two files; and a device is no
        # file to destroy: /dev/null as input and as both outputs.
        for arguments in (["--report=new.json", "--transcript=new.txt"],
                          ["--report=/dev/null", "--transcript=/dev/null"]):
            result = subprocess.run([scripted.PROGRAM, *arguments], cwd=self.dir,
                                    stdin=subprocess.DEVNULL, capture_output=True,
                                    timeout=scripted.TIMEOUT)
            self.assertEqual((result.returncode, result.stderr), (0, b""), arguments)

    def test_a_device_that_cannot_be_opened_is_found_before_the_run(self):
        """/dev/tty in a session without a terminal (cron, a daemon)."""
        result = subprocess.run([scripted.PROGRAM, "--report=/dev/tty"], input=self.golden.input,
                                capture_output=True, start_new_session=True,
                                timeout=scripted.TIMEOUT)
        self.assertEqual((result.returncode, result.stdout), (1, b""))
        self.assertEqual(result.stderr.decode(),
                         "lifeexp: cannot write report /dev/tty: No such device or address\n")

    def test_a_pipe_named_by_its_descriptor_is_written_as_it_is(self):
        """--report=>(command): /dev/fd/N of a pipe, a link that no path
        follows, is written through the name given."""
        reading, writing = os.pipe()
        try:
            process = subprocess.Popen([scripted.PROGRAM, f"--report=/dev/fd/{writing}", "-q"],
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, pass_fds=(writing,))
            os.close(writing)
            writing = -1
            out, err = process.communicate(self.golden.input, timeout=scripted.TIMEOUT)
            with open(reading, "rb", closefd=False) as pipe:
                written = pipe.read()
        finally:
            os.close(reading)
            if writing >= 0:
                os.close(writing)
        self.assertEqual((process.returncode, out, err), (0, b"72.3\n", b""))
        self.assertEqual(scripted.load_report(written, "through a pipe")["final"], "72.3")

    def test_an_output_into_the_pipe_the_run_reads_is_a_usage_error(self):
        """Standard input a pipe, named as an output: the transcript's rows
        would be read back as answers, and a report would be lost in it."""
        message = "input file is output file (a pipe the run reads)"
        for argument in ("--transcript=/dev/stdin", "--report=/proc/self/fd/0"):
            with self.subTest(argument=argument):
                result = scripted.run(argument, "-q", stdin=b"40\n")
                self.assertEqual((result.returncode, result.stdout), (2, b""))
                self.assertEqual(result.stderr.decode(),
                                 f"lifeexp: {argument.split('=')[1]}: {message}\n"
                                 "Try 'lifeexp --help' for more information.\n")
        # A pipe that is the output alone is written as it is.
        result = scripted.run("-q", "--transcript=/dev/stdout", stdin=b"40\nm\n")
        self.assertEqual(result.returncode, 0)
        self.assertIn(b"Your base life expectancy is", result.stdout)

    def test_to_standard_output_after_the_run(self):
        result = self.run_with("-")
        self.assertEqual(result.returncode, 0)
        self.assertTrue(result.stdout.startswith(self.golden.output))
        self.assertEqual(result.stdout[len(self.golden.output):][:2], b"{\n")
        report = scripted.load_report(result.stdout[len(self.golden.output):], "standard output")
        self.assertEqual(report["final"], "72.3")


if __name__ == "__main__":
    scripted.main(__doc__)
