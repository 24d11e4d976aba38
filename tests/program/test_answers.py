#!/usr/bin/env python3
"""--answers, --strict and --questions through the built program: the
answers file of every golden run, written by question id, gives the same
transcript as its positional input; skipped questions shift nothing; each
--strict status with its one line on standard error; a malformed file is a
usage error before the run; --questions lists what the runs ask.

Usage: test_answers.py PATH-TO-LIFEEXP
"""

import json
import os
import re
import resource
import shutil
import subprocess
import tempfile
import unittest

import scripted

HINT = "Try 'lifeexp --help' for more information.\n"
FILE_HINT = "Each line is QUESTION=ANSWER, by id or name (see 'lifeexp --questions').\n"


class Files(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lifeexp-answers-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def file(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())
        return path

    def report_of(self, golden):
        path = os.path.join(self.dir, golden.name + ".json")
        scripted.run(*golden.args, "--report=" + path, stdin=golden.input)
        with open(path, "rb") as f:
            return scripted.load_report(f.read(), golden.name)


def answers_by_id(golden, report):
    """The golden run's input as an answers file: each line typed, under the
    id of the question it was typed for, in reverse order of the questions
    (an answer's place in the file does not matter, only its id), with a
    comment and a blank line between."""
    lines = golden.input.split(b"\n")
    typed = iter(lines)
    by_question = []
    for q in report["questions"]:
        answers = [next(typed) for _ in q["refused"]]
        if q["answer"] is not None:
            answers.append(next(typed))
        by_question.append((q["id"], answers))
    # What was typed at the question the run broke off at (Ctrl-C).
    rest = list(typed)
    if rest and rest[-1]:
        by_question[-1][1].append(rest[-1])
    text = b""
    for qid, answers in reversed(by_question):
        text += b"# question %d\n\n" % qid
        for answer in answers:
            text += b"%d=%s\n" % (qid, answer)
    return text


class AnswersFiles(Files):
    def test_every_golden_run_by_id_gives_its_transcript(self):
        for golden in scripted.golden_runs():
            with self.subTest(run=golden.name):
                path = self.file(golden.name + ".answers",
                                 answers_by_id(golden, self.report_of(golden)))
                result = scripted.run(*golden.args, "--answers=" + path)
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stderr, b"")
                self.assertTrue(result.stdout == golden.output,
                                f"the transcript differs from {golden.name}.out")

    def test_a_file_written_by_hand_in_any_order(self):
        # man_41_checkup.in by id, written from the questions' line numbers;
        # a byte order mark, CR LF line ends and an answer with a blank of its own.
        hand = ("\ufeff# A man of 41: the check-up question is his (1450).\r\n"
                "140=41\r\n170=male\r\n"
                "1450=yes\r\n1230=8.9\r\n1190=never\r\n1030=2\r\n890=.5\r\n830=20\r\n"
                "   # heredity\r\n420=No\r\n470=79\r\n520=81\r\n580=n\r\n670=Yes\r\n750=2\r\n"
                "\r\n1530=13.9\r\n1660=Yes\r\n1690=No\r\n1890=no\r\n2080=sedentary\r\n"
                "2220=Rural\r\n2270=no\r\n2330=-10\r\n2380=1.5\r\n2440=.5\r\n2490=yes\r\n"
                "2560= -1\r\n")
        result = scripted.run("--answers=" + self.file("hand", hand))
        golden = scripted.Golden("man_41_checkup")
        expected = golden.output.replace(b"           ? -1\n", b"           ?  -1\n")
        self.assertEqual(result.stdout, expected)
        self.assertEqual((result.returncode, result.stderr), (0, b""))

    def test_questions_by_name(self):
        # man_41_checkup.in again, each question by its name but two by id,
        # and a name given again answering its question after a refusal.
        named = ("age=41\nsex=male\ngrandparents=No\nmother=79\nfather=81\nheart50=n\n"
                 "heart60=Yes\ndiseases=2\noverweight=20\ncigarettes=.5\ndrinks=2\n"
                 "exercise=never\nsleep=8.9\nphysical_exam=yes\nschool=13.9\n"
                 "professional=Yes\nmusician=No\nincome=no\nactive=sedentary\narea=Rural\n"
                 "married=no\nsingle=-10\n2380=1.5\naggressive=.5\nseatbelts=yes\n"
                 "2560=-1\n")
        result = scripted.run("--answers=" + self.file("named", named))
        self.assertEqual(result.stdout, scripted.Golden("man_41_checkup").output)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        refused = scripted.run("--answers=" + self.file(
            "again", "age=forty\nage=20\nsex=f\n"))
        self.assertIn(b"What is your age in years? forty\n?Redo from start\n"
                      b"What is your age in years? 20\n", refused.stdout)
        self.assertEqual(refused.returncode, 0)
        self.assertIn(b"What is your sex? f\n", refused.stdout)

    def test_skipped_questions_shift_nothing_and_unused_answers_are_named(self):
        golden = scripted.Golden("man_41_checkup")
        answers = answers_by_id(golden, self.report_of(golden))
        # Answers to the questions a man of 41 is not asked, and a second
        # answer to one he is asked once.
        extra = b"1400=no\n2140=no\n1730=yes\n470=85\n"
        path = self.file("extra", answers + extra)
        result = scripted.run("--answers=" + path)
        self.assertEqual(result.stdout, golden.output)
        self.assertEqual(result.returncode, 0)
        first = answers.count(b"\n") + 1
        self.assertEqual(result.stderr.decode(), "".join(
            f"lifeexp: {path} line {first + n}: the answer to {qid} was not used ({why})\n"
            for n, qid, why in [(0, 1400, "the question was not asked"),
                                (1, 2140, "the question was not asked"),
                                (2, 1730, "the question was not asked"),
                                (3, 470, "an earlier line answered it")]))

    def test_a_malformed_file_is_a_usage_error_before_the_run(self):
        cases = [
            ("140=40\nseventy\n", "line 2: \"seventy\" is not QUESTION=ANSWER"),
            ("140=40\n=m\n", "line 2: \"=m\" is not QUESTION=ANSWER"),
            ("140=40\n 170=m\n", "line 2: \" 170=m\" is not QUESTION=ANSWER"),
            ("140=40\nsex =m\n", "line 2: \"sex =m\" is not QUESTION=ANSWER"),
            ("140=40\nSex=m\n", "line 2: \"Sex=m\" is not QUESTION=ANSWER"),
            ("140=40\n17o=m\n", "line 2: no question is named 17o"),
            ("age=40\ngender=m\n", "line 2: no question is named gender"),
            ("# ok\n\n999=1\n", "line 3: no question has the id 999"),
            ("140=40\n123456789012=1\n", "line 2: no question has the id 123456789012"),
            ("140=40\n170=m\rx\n", "line 2: a carriage return inside the answer"),
            ("140=4\x1b[2J\n1x\x07\n", "line 2: \"1x?\" is not QUESTION=ANSWER"),
            # A long line is quoted by its first 60 bytes, never half a character.
            ("140=40\n" + "x" * 59 + "\u00e9" * 1000 + "\n",
             "line 2: \"" + "x" * 59 + "\"... is not QUESTION=ANSWER"),
            ("x" * 60 + "\n", "line 1: \"" + "x" * 60 + "\" is not QUESTION=ANSWER"),
            ("age=40\n" + "a" * 100 + "=1\n", "line 2: no question is named " + "a" * 60 + "..."),
        ]
        for text, problem in cases:
            path = self.file("bad", text)
            result = scripted.run("--answers=" + path)
            self.assertEqual(result.returncode, 2, text)
            self.assertEqual(result.stdout, b"", text)
            self.assertEqual(result.stderr.decode(), f"lifeexp: {path} {problem}\n" + FILE_HINT)

    def test_a_file_that_cannot_be_read_is_a_usage_error_before_the_run(self):
        missing = os.path.join(self.dir, "missing")
        cases = [(missing, None, f"{missing}: No such file or directory"),
                 (self.dir, None, f"{self.dir}: Is a directory"),
                 ("-", self.dir, "standard input: Is a directory")]
        for path, stdin_path, problem in cases:
            with self.subTest(path=path, stdin=stdin_path):
                # (A directory opens for reading, and fails at the first read.)
                stdin = os.open(stdin_path or os.devnull, os.O_RDONLY)
                try:
                    result = subprocess.run([scripted.PROGRAM, "--answers=" + path], stdin=stdin,
                                            capture_output=True, timeout=scripted.TIMEOUT)
                finally:
                    os.close(stdin)
                self.assertEqual((result.returncode, result.stdout), (2, b""))
                self.assertEqual(result.stderr.decode(), f"lifeexp: cannot read {problem}\n" + HINT)

    def test_a_file_is_read_no_further_than_its_bound(self):
        """An answers file holds at most 1 MiB: a larger one, or one that never
        ends, is a usage error found without reading it all; an endless one
        that goes wrong at its first line is refused there."""
        too_large = "is larger than 1 MiB; an answers file has a line for each question"
        comment = "# " + "c" * 1021 + "\n"  # 1 KiB
        at_bound = "140=19\n" + comment * 1023 + "#" * (1024 - 8) + "\n"
        self.assertEqual(len(at_bound), 1 << 20)
        result = scripted.run("--answers=" + self.file("at", at_bound))
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertEqual(result.stdout, scripted.Golden("under_twenty").output.replace(
            b"19.99", b"19"))
        over = self.file("over", at_bound + "\n")
        cases = [(["--answers=" + over], None, f"{over} {too_large}"),
                 (["--answers=/dev/zero"], None, f"/dev/zero {too_large}"),
                 (["--answers=-"], ["yes", "140=40"], f"standard input {too_large}"),
                 (["--answers=-"], ["yes"], 'standard input line 1: "y" is not QUESTION=ANSWER')]
        for arguments, source, problem in cases:
            with self.subTest(arguments=arguments, source=source):
                feeder = subprocess.Popen(source, stdout=subprocess.PIPE) if source else None
                try:
                    result = subprocess.run([scripted.PROGRAM, *arguments],
                                            stdin=feeder.stdout if feeder else subprocess.DEVNULL,
                                            capture_output=True, timeout=scripted.TIMEOUT)
                finally:
                    if feeder:
                        feeder.kill()
                        feeder.wait()
                        feeder.stdout.close()
                self.assertEqual((result.returncode, result.stdout), (2, b""))
                self.assertEqual(result.stderr.decode(), f"lifeexp: {problem}\n" + FILE_HINT)

    def test_memory_that_runs_out_is_one_line_and_status_1(self):
        """Under a limit on its memory that a small run fits in, a run whose
        answers file (within the bound) needs more ends with one line, not
        an abort."""
        small = self.file("small", "140=19\n")
        large = self.file("large", "140=\n" * 200_000)

        def run_within(kib, path):
            def limit():
                resource.setrlimit(resource.RLIMIT_AS, (kib * 1024, kib * 1024))
            return subprocess.run([scripted.PROGRAM, "--answers=" + path], preexec_fn=limit,
                                  capture_output=True, timeout=scripted.TIMEOUT)

        # The least address space a small run fits in, to 256 KiB (none within
        # 1 GiB under a sanitizer, which reserves far more at start).
        low, high = 0, 1 << 20
        if run_within(high, small).returncode != 0:
            self.skipTest("no run fits within 1 GiB of address space (a sanitizer's build?)")
        while high - low > 256:
            middle = (low + high) // 2
            low, high = (low, middle) if run_within(middle, small).returncode == 0 else (middle,
                                                                                       high)
        result = run_within(high + 4096, large)
        self.assertEqual((result.returncode, result.stdout), (1, b""))
        self.assertEqual(result.stderr, b"lifeexp: out of memory\n")

    def test_answers_from_standard_input(self):
        result = scripted.run("--answers=-", stdin=b"140=19.99\n")
        self.assertEqual(result.stdout, scripted.Golden("under_twenty").output)
        self.assertEqual(result.returncode, 0)


class Strict(Files):
    """Each way a run ends, with and without --strict."""

    CASES = [
        # name, input, status with --strict, its line on standard error
        ("estimate", scripted.Golden("man_40_heredity_example").input, 0, ""),
        ("under 20", b"19\n", 0, ""),
        ("a refused number", b"40\nm\nyes\nseventy-nine\n80\n", 3,
         'input line 4: "seventy-nine" is not a number (What is/was your mother\'s age)'),
        ("a number too large", b"40\nm\nyes\n85\n70\nno\nno\n1E39\n", 3,
         'input line 8: "1E39" is too large a number (What is the total number of cases of '
         'diabetes, thyroid disorder, breast cancer (women), digestive system cancer, asthma, '
         'emphysema, and/or chronic bronchitis found in your parents and grandparents)'),
        ("an empty sex", b"40\n\nm\n", 3, 'input line 2: "" is empty (What is your sex)'),
        ("two answers to a text question", b"40\nm\nyes, no\n", 3,
         'input line 3: "yes, no" is not one answer (Did at least two of your grandparents '
         'live to age 80 or more)'),
        ("typed text shown safely", b"40\nm\nyes\n7\x019\xc3\xa9\n", 3,
         'input line 4: "7?9\u00e9" is not a number (What is/was your mother\'s age)'),
        ("the input ending", b"40\nm\nyes\n85\n", 4,
         "the input ended at question 520 (What is/was your father's age)"),
        ("the break key", b"40\nm\nyes\n8\x03", 4,
         "the run was broken off at question 470 (What is/was your mother's age)"),
        ("a run-time stop", scripted.Golden("overflow_cases_line_770").input, 5,
         "Overflow in line 770"),
    ]

    def test_each_status_and_its_line(self):
        for name, data, status, line in self.CASES:
            with self.subTest(case=name):
                plain = scripted.run(stdin=data)
                strict = scripted.run("--strict", stdin=data)
                self.assertEqual(strict.returncode, status)
                self.assertEqual(strict.stderr.decode(), f"lifeexp: {line}\n" if line else "")
                self.assertEqual((plain.returncode, plain.stderr), (0, b""))
                if status == 3:
                    # The run ends at the refusal: the transcript up to its
                    # "?Redo from start", then the end's new line.
                    cut = plain.stdout.index(b"?Redo from start\n") + len(b"?Redo from start\n")
                    self.assertEqual(strict.stdout, plain.stdout[:cut] + b"\n")
                else:
                    self.assertEqual(strict.stdout, plain.stdout)

    def test_with_an_answers_file(self):
        path = self.file("a", "140=40\n170=m\n420=yes\n470=seventy-nine\n470=80\n")
        result = scripted.run("--strict", "--answers=" + path)
        self.assertEqual(result.returncode, 3)
        self.assertEqual(result.stderr.decode(), f'lifeexp: {path} line 4: "seventy-nine" is '
                                                 "not a number (What is/was your mother's age)\n")
        result = scripted.run("--answers=" + path)
        self.assertEqual(result.returncode, 0)
        self.assertTrue(result.stdout.endswith(b"What is/was your father's age? \n*Break*\n"))
        path = self.file("b", "140=40\n170=m\n420=yes\n470=80\n")
        result = scripted.run("--strict", "--answers=" + path)
        self.assertEqual(result.returncode, 4)
        self.assertEqual(result.stderr.decode(), f"lifeexp: {path} has no answer for question "
                                                 "520 (What is/was your father's age)\n")


class LongAnswers(Files):
    def test_an_answer_longer_than_a_line_is_cut_or_with_strict_refused(self):
        """A line holds 255 characters: a longer answer is typed as a pipe's
        bytes are, cut where the line is full, and --strict refuses it
        instead, before it is typed."""
        runs = {}
        for length in (255, 256, 1000):
            path = self.file(f"a{length}", f"140=40\n170={'f' * length}\n")
            runs[length] = (path, scripted.run("--answers=" + path),
                            scripted.run("--strict", "--answers=" + path))
        _, at_limit, strict_at_limit = runs[255]
        self.assertEqual(at_limit.returncode, 0)
        shown = at_limit.stdout.split(b"What is your sex? ")[1].split(b"\n\n")[0]
        self.assertEqual(shown.replace(b"\n", b""), b"f" * 255)
        # 255 characters fit: the run goes on to the next question.
        self.assertEqual(strict_at_limit.returncode, 4)
        for length in (256, 1000):
            with self.subTest(length=length):
                path, cut, strict = runs[length]
                self.assertEqual((cut.returncode, cut.stderr), (0, b""))
                self.assertEqual(cut.stdout, at_limit.stdout)
                self.assertEqual(strict.returncode, 3)
                self.assertEqual(strict.stderr.decode(),
                                 f"lifeexp: {path} line 2: the answer is longer than the 255 "
                                 "characters a line holds (What is your sex)\n")
                self.assertTrue(strict.stdout.endswith(b"\nWhat is your sex? \n"))


class Questions(Files):
    def test_the_list_names_what_the_runs_ask(self):
        result = scripted.run("--questions")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        listing = result.stdout.decode()
        # "420   grandparents", "Did at least ...", its continuation lines,
        # "asked: ...", "answer: ...".
        entries = {}
        names = {}
        for block in listing.split("\n\n")[1:]:
            match = re.fullmatch(r"(\d+) +([a-z0-9_]+)\n +(.*?)\n +asked: (.*?)\n +answer: (.*?)\n?",
                                 block, re.S)
            self.assertIsNotNone(match, block)
            text, asked, answer = (" ".join(g.split()) for g in match.group(3, 4, 5))
            entries[int(match.group(1))] = (text, asked, answer)
            names[int(match.group(1))] = match.group(2)
        self.assertEqual(list(entries), sorted(entries))

        # Every question any golden run asks is listed, with its text and kind;
        # those that some complete run does not ask are the ones with a condition.
        complete = []
        for golden in scripted.golden_runs():
            report = self.report_of(golden)
            for q in report["questions"]:
                self.assertIn(q["id"], entries)
                text, _, answer = entries[q["id"]]
                if q["id"] != 2330:  # its text holds the person's years
                    self.assertEqual(text, q["question"])
                self.assertEqual(answer == "a number", q["kind"] == "number", q["id"])
            if report["ending"]["kind"] == "estimate":
                complete.append({q["id"] for q in report["questions"]})
        always = set.intersection(*complete)
        conditional = set.union(*complete) - always
        self.assertEqual(set(entries), set.union(*complete))
        self.assertEqual({qid for qid, (_, asked, _) in entries.items() if "when" in asked},
                         conditional)
        self.assertEqual(entries[140][1], "always")
        self.assertEqual(entries[1450][1], "from 20, when a man older than 40")
        # Each name as the report gives it.
        for golden in scripted.golden_runs():
            for q in self.report_of(golden)["questions"]:
                self.assertEqual(q["name"], names[q["id"]], golden.name)


if __name__ == "__main__":
    scripted.main(__doc__)
