#!/usr/bin/env python3
"""--batch through the built program, against --answers as the reference:
every golden run and a few hundred seeded random respondents, in CSV and in
JSON Lines, give row by row exactly what --answers gives for the same
answers (how the run ended, the base, each part's net change and the final
estimate, byte for byte as the program prints them; with --strict the same
verdict lines). Then bad rows (named by their row, the others go on, status
6), the header, usage errors, the output streamed row by row, and an output
that cannot be written.

Usage: test_batch.py PATH-TO-LIFEEXP
"""

import csv
import decimal
import io
import json
import os
import random
import re
import shutil
import subprocess
import tempfile
import threading
import unittest

import scripted
from test_answers import answers_by_id

HEADER = ("row,ending,base,heredity,health_and_diet,education_and_occupation,lifestyle,"
          "estimate\n")
PARTS = ["HEREDITY", "HEALTH AND DIET", "EDUCATION AND OCCUPATION", "LIFESTYLE"]
SUMMARY_PART = re.compile(r"^(%s): (\S+)$" % "|".join(PARTS), re.MULTILINE)
HINT = "Try 'lifeexp --help' for more information.\n"


def questions():
    """Every question's id, name and whether its answer is a number, as
    --questions lists them."""
    text = scripted.run("--questions").stdout.decode()
    found = re.findall(r"^(\d+)\s+(\w+)\n(?:      .*\n)*?      answer: (.*)$", text, re.MULTILINE)
    return [(int(qid), name, answer == "a number") for qid, name, answer in found]


def csv_field(answer, quote=False):
    """None is no answer (an empty field); "" the empty answer (quoted)."""
    if answer is None:
        return b""
    if quote or answer == b"" or any(c in answer for c in b',"\r\n'):
        return b'"' + answer.replace(b'"', b'""') + b'"'
    return answer


def json_string(answer):
    """The inside of a JSON string for an answer of UTF-8 bytes."""
    return json.dumps(answer.decode("utf-8"))[1:-1].encode()


class Respondent:
    """The answers of one respondent, one per column of a header of
    question ids (a question may have several columns)."""

    def __init__(self, answers):
        self.answers = answers  # one bytes or None a column

    def answers_file(self, columns):
        """The answers file that --answers reads as the same answers: the
        answer of column c on line c, a comment where there is none."""
        return b"".join(b"#\n" if a is None else b"%d=%s\n" % (qid, a)
                        for qid, a in zip(columns, self.answers))


def reference_row(row, report, transcript):
    """The table's fields for a run, from its report and, when it reached
    the estimate, its --summary lines (a part's change as printed). Where
    the run ended earlier, a completed part's change is the exact value
    (a Decimal) that its printed text must have."""
    def number(value):
        return "" if value is None else value
    parts = [""] * 4
    if report["ending"]["kind"] == "estimate":
        summary = dict(SUMMARY_PART.findall(transcript))
        parts = [summary[p] for p in PARTS]
    else:
        seen = [q["section"] for q in report["questions"] if q["section"]]
        for i, part in enumerate(PARTS[:-1]):
            if PARTS[i + 1] in seen:
                parts[i] = net_change(report, part)
    return [str(row), report["ending"]["kind"], number(report["base"])] + parts + \
        [number(report["final"])]


def net_change(report, part):
    """A completed part's net change from the report's numbers, in exact
    decimal arithmetic rounded to seven digits as the program rounds."""
    adjustments = [q["adjustment"] for q in report["questions"]
                   if q["section"] == part and q["adjustment"]]
    if not adjustments:
        return decimal.Decimal(0)
    context = decimal.Context(prec=7, rounding=decimal.ROUND_HALF_UP)
    return context.subtract(decimal.Decimal(adjustments[-1]["after"]),
                            decimal.Decimal(adjustments[0]["before"]))


def matches(field, expected):
    """A field of the table against its reference: the same text, or for a
    Decimal a signed number of that value ("+1.5", "-6", "0")."""
    if not isinstance(expected, decimal.Decimal):
        return field == expected
    sign_ok = field == "0" if expected == 0 else field[0] == ("-" if expected < 0 else "+")
    try:
        return sign_ok and decimal.Decimal(field) == expected
    except decimal.InvalidOperation:
        return False


class Batch(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lifeexp-batch-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def file(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def batch(self, data, *options, name="table"):
        path = self.file(name, data)
        return path, scripted.run(*options, "--batch=" + path)

    def references(self, columns, respondents, *options):
        """Each respondent run by --answers: its table row and its lines on
        standard error, as --batch names the places of its answers."""
        rows, errors = [], []
        for n, respondent in enumerate(respondents, 1):
            answers = self.file("answers", respondent.answers_file(columns))
            report = os.path.join(self.dir, "report.json")
            result = scripted.run("--answers=" + answers, "--summary", "--report=" + report,
                                  *options)
            with open(report, encoding="utf-8") as f:
                rows.append(reference_row(n, json.load(f), result.stdout.decode("utf-8")))
            # (A table has a column for every question: a batch does not
            # name the answers that a row's run left unused.)
            told = result.stderr.decode("utf-8", "replace").splitlines(keepends=True)
            errors.append("".join(line.replace(f"{answers} line ", f"TABLE row {n} column ")
                                  .replace(f"{answers} has", f"TABLE row {n} has")
                                  for line in told if " was not used (" not in line))
        return rows, errors

    def check_against_answers(self, columns, respondents, *options):
        """The same respondents as CSV (a header of names and ids mixed) and
        as JSON Lines give one table, and it is --answers' row by row."""
        rows, errors = self.references(columns, respondents, *options)
        names = {qid: name for qid, name, _ in questions()}
        rng = random.Random(len(respondents))
        header = b",".join((names[q] if rng.random() < 0.5 else str(q)).encode()
                           for q in columns)
        table = header + b"\r\n" + b"".join(
            b",".join(csv_field(a, rng.random() < 0.2) for a in r.answers) + b"\r\n"
            for r in respondents)
        # No answer is null, so that each key's place is its column's.
        lines = b"".join(b"{" + b", ".join(
            b'"%s": %s' % (names[q].encode() if rng.random() < 0.5 else str(q).encode(),
                           b"null" if a is None else b'"%s"' % json_string(a))
            for q, a in zip(columns, r.answers)) + b"}\n"
            for r in respondents)
        expected_status = 6 if any(errors) and "--strict" in options else 0
        for form, data, place in (("CSV", table, "column"), ("JSON Lines", lines, "key")):
            with self.subTest(form=form):
                path, result = self.batch(data, *options)
                self.assertEqual(result.returncode, expected_status, result.stderr[-300:])
                got = result.stdout.decode("utf-8").split("\n")
                self.assertEqual(got[0] + "\n", HEADER)
                self.assertEqual(got[-1], "")
                self.assertEqual(len(got[1:-1]), len(rows))
                for n, (row, expected) in enumerate(zip(got[1:-1], rows), 1):
                    fields = row.split(",")
                    self.assertTrue(len(fields) == len(expected) and
                                    all(map(matches, fields, expected)),
                                    f"row {n}: {row} where --answers gives {expected}")
                told = result.stderr.decode("utf-8", "replace")
                wanted = "".join(e.replace("TABLE", path).replace(" column ", f" {place} ")
                                 for e in errors)
                self.assertEqual(told, wanted)

    def test_every_golden_run_row_by_row(self):
        goldens = scripted.golden_runs()
        by_golden = []
        for golden in goldens:
            report = os.path.join(self.dir, "g.json")
            scripted.run(*golden.args, "--report=" + report, stdin=golden.input)
            with open(report, encoding="utf-8") as f:
                text = answers_by_id(golden, json.load(f))
            answers = {}
            for line in text.split(b"\n"):
                if line and not line.startswith(b"#"):
                    qid, _, answer = line.partition(b"=")
                    answers.setdefault(int(qid), []).append(answer)
            by_golden.append(answers)
        # A column for each answer to a question, as many as the run with
        # the most answers to it (its refused ones first) needs.
        columns = []
        for qid, _, _ in questions():
            columns += [qid] * max(len(a.get(qid, [])) for a in by_golden)
        respondents = []
        for answers in by_golden:
            row, taken = [], {}
            for qid in columns:
                given = answers.get(qid, [])
                row.append(given[taken.get(qid, 0)] if taken.get(qid, 0) < len(given) else None)
                taken[qid] = taken.get(qid, 0) + 1
            respondents.append(Respondent(row))
        self.assertEqual(len(respondents), len(goldens))
        self.check_against_answers(columns, respondents)

    def random_respondents(self, seed, count):
        rng = random.Random(seed)
        numbers = ["0", "1", "2", "-1", ".5", "1.5", "-10", "20", "8.9", "13.9", "100", "1E3",
                   "&H1F", " 7 ", "", "1,5", "seventy", "1E39", "9.99", "10", "3", "2.5",
                   "1e-2", "-.5", "12345678", "0.0000001", "1E38", "-1E38", "3E37"]
        words = ["yes", "no", "y", "n", "Yes", "NO", "f", "m", "female", "male", "active",
                 "sedentary", "rural", "urban", "married", "single", "", " ", "maybe",
                 "a,b", '"yes, no"', 'say "no"', "x\x08y", "\u00e9t\u00e9",
                 "y" * 300]  # longer than a line holds
        asked = questions()
        # A second column for a few questions: answers after a refusal.
        columns = [qid for qid, _, _ in asked] + [140, 470, 170, 1030]
        kinds = {qid: is_number for qid, _, is_number in asked}
        respondents = []
        for _ in range(count):
            row = []
            for i, qid in enumerate(columns):
                if rng.random() < (0.01 if i < len(asked) else 0.6):
                    row.append(None)
                elif qid == 140:
                    row.append(str(rng.choice([rng.randint(20, 75), rng.randint(0, 120),
                                               rng.uniform(19, 71)])).encode())
                elif kinds[qid]:
                    row.append((rng.choice(numbers) if rng.random() < 0.25
                                else str(rng.randint(-5, 90))).encode())
                else:
                    row.append(rng.choice(words).encode())
            respondents.append(Respondent(row))
        return columns, respondents

    def test_random_respondents_row_by_row(self):
        columns, respondents = self.random_respondents(2027, 250)
        self.check_against_answers(columns, respondents)

    def test_random_respondents_with_strict(self):
        columns, respondents = self.random_respondents(1040, 120)
        self.check_against_answers(columns, respondents, "--strict")


class Rows(Batch):
    """What a table's rows may hold, each against the table and the lines
    written by hand."""

    def test_bad_rows_are_named_and_the_others_go_on(self):
        table = (b"age,sex\n"
                 b"41,m\n"
                 b"41\n"
                 b'4"1,m\n'
                 b'"41"x,m\n'
                 b'"4\n1",m\n'
                 b"41,m,\n"
                 b"19,f\n"
                 b'"19,f\n')
        path, result = self.batch(table)
        self.assertEqual(result.stdout.decode(), HEADER + "1,end-of-input,71.9,,,,,\n"
                         "2,bad,,,,,,\n3,bad,,,,,,\n4,bad,,,,,,\n5,bad,,,,,,\n6,bad,,,,,,\n"
                         "7,under-20,,,,,,\n8,bad,,,,,,\n")
        self.assertEqual(result.stderr.decode(), "".join(f"lifeexp: {path} row {n}: {why}\n" for n, why in [
            (2, "1 field where the header has 2"),
            (3, "column 1: a double quote inside a field that does not begin with one"),
            (4, "column 1: text after the closing double quote of a field"),
            (5, "column 1: a line end inside the answer"),
            (6, "3 fields where the header has 2"),
            (8, "column 1: a quoted field is not closed by the end of the input")]))
        self.assertEqual(result.returncode, 6)

    def test_csv_quoting_line_ends_and_blank_lines(self):
        # A byte order mark, a quoted header, CR LF, a blank line, "" (the
        # empty answer) against an empty field (none), a doubled quote, and
        # a last row without its line end.
        table = (b'\xef\xbb\xbf"age",sex,"grandparents"\r\n'
                 b'41,"m",""\r\n'
                 b"\r\n"
                 b"41,m,\r\n"
                 b'"4""1",m,no\r\n'
                 b'" 41 ","m,f","no"\n'
                 b"19,f,yes")
        path, result = self.batch(table, "--strict")
        self.assertEqual(result.stdout.decode(), HEADER + "1,end-of-input,71.9,,,,,\n"
                         "2,end-of-input,71.9,,,,,\n3,refused,,,,,,\n4,refused,,,,,,\n"
                         "5,under-20,,,,,,\n")
        mother = "question 470 (What is/was your mother's age)"
        grandparents = ("question 420 (Did at least two of your grandparents live to age 80 "
                        "or more)")
        self.assertEqual(result.stderr.decode(), "".join(f"lifeexp: {path} row {line}\n" for line in [
            f"1 has no answer for {mother}",
            f"2 has no answer for {grandparents}",
            '3 column 1: "4\"1" is not a number (What is your age in years)',
            '4 column 2: "m,f" is not one answer (What is your sex)']))
        self.assertEqual(result.returncode, 6)

    def test_json_lines(self):
        lines = (b'{"age": 41, "sex": "m", "420": "no", "mother": 4.1e1}\n'
                 b"\n"
                 b'{"age": "19"}\r\n'
                 b'{"age": 41, "sex": "m", "grandparents": null}\n'
                 b'{"age": 41, "sex": "m", "grandparents": "n\\u00e9"}\n'
                 b'{"age": 41 "sex": "m"}\n'
                 b'{"age": true}\n'
                 b'{"agee": 41}\n'
                 b'{"age": "4\\n1"}\n'
                 b'["age", 41]\n'
                 b'{"age": 041}\n'
                 b'{"age": 19}')
        path, result = self.batch(lines, "--strict")
        self.assertEqual(result.stdout.decode(), HEADER + "1,end-of-input,71.9,,,,,\n"
                         "2,under-20,,,,,,\n3,end-of-input,71.9,,,,,\n"
                         "4,end-of-input,71.9,,,,,\n" + "".join(f"{n},bad,,,,,,\n"
                                                                 for n in range(5, 11)) +
                         "11,under-20,,,,,,\n")
        self.assertEqual(result.stderr.decode(), "".join(f"lifeexp: {path} row {line}\n" for line in [
            "1 has no answer for question 520 (What is/was your father's age)",
            "3 has no answer for question 420 (Did at least two of your grandparents live to "
            "age 80 or more)",
            "4 has no answer for question 470 (What is/was your mother's age)",
            "5: byte 12: expected , or } after a value",
            '6: byte 9: the value of "age" is not a string, a number or null',
            '7: byte 2: "agee" names no question',
            '8: byte 2: a line end inside the answer to "age"',
            "9: byte 1: a line of JSON Lines is one object, which begins with {",
            "10: byte 9: a number that is not one in JSON"]))
        self.assertEqual(result.returncode, 6)

    def test_an_endless_line_is_one_bad_row(self):
        endless = b"4" * (3 << 20)
        for form, table, row in (("CSV", b"age\n" + endless + b"\n19\n", 1),
                                 ("CSV quoted", b'age\n"' + endless + b"\n19\n", 1),
                                 ("JSON Lines", b'{"age": 19}\n{"age": "' + endless + b'"}\n'
                                  b'{"age": 19}\n', 2)):
            with self.subTest(form=form):
                path, result = self.batch(table)
                self.assertEqual(result.stderr.decode(),
                                 f"lifeexp: {path} row {row}: longer than 65536 bytes\n")
                rows = result.stdout.decode().split("\n")[1:-1]
                self.assertEqual(rows[row - 1], f"{row},bad,,,,,,")
                if form != "CSV quoted":  # (its quote never closes: one row to the end)
                    self.assertEqual(rows[-1], f"{len(rows)},under-20,,,,,,")
                self.assertEqual(result.returncode, 6)


class Input(Batch):
    def test_a_bad_header_is_a_usage_error_before_any_row(self):
        hint = ("The header row names a question in each column, by name or id (see 'lifeexp "
                "--questions').\n")
        for table, problem in [(b"age,agee\n41,m\n", 'header column 2: "agee" names no question'),
                               (b"age,\n", 'header column 2: "" names no question'),
                               (b'age,"sex\n41', "header: column 2: a quoted field is not closed "
                                "by the end of the input")]:
            with self.subTest(table=table):
                path, result = self.batch(table)
                self.assertEqual((result.returncode, result.stdout), (2, b""))
                self.assertEqual(result.stderr.decode(), f"lifeexp: {path} {problem}\n" + hint)

    def test_a_table_without_rows_is_the_header_alone(self):
        for table in (b"", b"age,sex\n", b"\xef\xbb\xbfage\r\n\r\n"):
            with self.subTest(table=table):
                _, result = self.batch(table)
                self.assertEqual((result.stdout.decode(), result.stderr, result.returncode),
                                 (HEADER, b"", 0))

    def test_options_that_do_not_go_with_a_batch_are_usage_errors(self):
        for option in ("--report=r.json", "--transcript=t", "--summary", "-q", "--answers=a",
                       "--columns=40", "--plain"):
            with self.subTest(option=option):
                result = scripted.run("--batch=-", option, stdin=b"age\n19\n")
                name = re.match(r"-q|--\w+", option).group(0)
                name = "--quiet" if name == "-q" else name
                self.assertEqual((result.returncode, result.stdout), (2, b""))
                self.assertEqual(result.stderr.decode(), f"lifeexp: option '{name}' does not go "
                                 "with '--batch' (only '--strict' does)\n" + HINT)

    def test_a_file_that_cannot_be_read_or_is_the_output(self):
        missing = os.path.join(self.dir, "missing")
        path = self.file("t.csv", b"age\n19\n")
        result = scripted.run("--batch=" + missing)
        self.assertEqual((result.returncode, result.stderr.decode()),
                         (2, f"lifeexp: cannot read {missing}: No such file or directory\n" + HINT))
        result = scripted.run("--batch=" + self.dir)
        self.assertEqual((result.returncode, result.stderr.decode()),
                         (2, f"lifeexp: cannot read {self.dir}: Is a directory\n" + HINT))
        # Appended to the file it reads, the table would be read again.
        for argument, stdin in (("--batch=" + path, None), ("--batch=-", path)):
            with self.subTest(argument=argument):
                with open(path, "ab") as out, open(stdin or os.devnull, "rb") as inp:
                    result = subprocess.run([scripted.PROGRAM, argument], stdout=out, stdin=inp,
                                            stderr=subprocess.PIPE, timeout=scripted.TIMEOUT)
                name = path if stdin is None else "standard input"
                self.assertEqual((result.returncode, result.stderr.decode()),
                                 (2, f"lifeexp: the table would be written to {name}, which it "
                                  "is read from\n" + HINT))
                with open(path, "rb") as f:
                    self.assertEqual(f.read(), b"age\n19\n")

    def test_rows_are_written_as_they_are_read(self):
        # The second row is written only once the first row's result is read
        # (a program that held its rows back is ended by the timer instead).
        with subprocess.Popen([scripted.PROGRAM, "--batch=-"], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE) as process:
            timer = threading.Timer(scripted.TIMEOUT, process.kill)
            timer.start()
            self.addCleanup(timer.cancel)
            process.stdin.write(b"age,sex\n19,f\n")
            process.stdin.flush()
            self.assertEqual(process.stdout.readline().decode(), HEADER)
            self.assertEqual(process.stdout.readline(), b"1,under-20,,,,,,\n")
            process.stdin.write(b"41,m\n")
            process.stdin.close()
            self.assertEqual(process.stdout.read(), b"2,end-of-input,71.9,,,,,\n")
            self.assertEqual(process.wait(timeout=scripted.TIMEOUT), 0)

    def test_an_output_that_cannot_be_written_is_status_1(self):
        with open("/dev/full", "wb") as full:
            result = subprocess.run([scripted.PROGRAM, "--batch=-"], input=b"age\n19\n",
                                    stdout=full, stderr=subprocess.PIPE, timeout=scripted.TIMEOUT)
        self.assertEqual((result.returncode, result.stderr),
                         (1, b"lifeexp: cannot write output: No space left on device\n"))


if __name__ == "__main__":
    scripted.main(__doc__)
