#!/usr/bin/env python3
"""The report's fields against tables written from the questionnaire's
script: each question's id, name, section, whole text and kind; for answers
that reach every adjustment line, how each is read (in the question's own
words), the line that follows, its label and its change; every golden run's
adjustment lines against the same table of lines; and --questions and
--questions=json against the table of questions, and the JSON against its
schema.

Usage: test_report_fields.py PATH-TO-LIFEEXP
"""

import json
import os
import re
import shutil
import tempfile
import unittest
from decimal import Decimal

import scripted

H, D, E, L = "HEREDITY", "HEALTH AND DIET", "EDUCATION AND OCCUPATION", "LIFESTYLE"

# name: (id, section, the whole question, kind). 2330's text holds the years
# past 25 ({years}).
QUESTIONS = {
    "age": (140, None, "What is your age in years", "number"),
    "sex": (170, None, "What is your sex", "text"),
    "grandparents": (420, H, "Did at least two of your grandparents live to age 80 or more",
                     "text"),
    "mother": (470, H, "What is/was your mother's age", "number"),
    "father": (520, H, "What is/was your father's age", "number"),
    "heart50": (580, H, "Did any of your grandparents, parents, brothers or sisters die of a "
                        "heart attack or stroke before age 50", "text"),
    "heart60": (670, H, "Did any of the above die of a heart attack or stroke before age 60",
                "text"),
    "diseases": (750, H, "What is the total number of cases of diabetes, thyroid disorder, "
                         "breast cancer (women), digestive system cancer, asthma, emphysema, "
                         "and/or chronic bronchitis found in your parents and grandparents",
                 "number"),
    "overweight": (830, D, "How many pounds overweight are you", "number"),
    "cigarettes": (890, D, "How many packs of cigarettes do you smoke a day", "number"),
    "drinks": (1030, D, "How many drinks do you have a day", "number"),
    "exercise": (1190, D, "Do you exercise moderately -- jog, bike ride, take long walks, "
                          "swim -- at least 2 or 3 times a week", "text"),
    "sleep": (1230, D, "How many hours do you sleep each day", "number"),
    "breast_exam": (1400, D, "Do you have a breast examination and pap smear at least once a "
                             "year", "text"),
    "physical_exam": (1450, D, "Do you have a physical and proctoscopic examination at least "
                               "once a year", "text"),
    "school": (1530, E, "Starting from first grade, what are the total number of years that "
                        "you attended school", "number"),
    "professional": (1660, E, "Is your occupation classified as professional", "text"),
    "musician": (1690, E, "Are you a musician, architect, or pharmacist", "text"),
    "rugged": (1730, E, "Do you work in rugged heavy work or as a cook, chef or baker", "text"),
    "income": (1890, E, "Is your annual income over $40,000", "text"),
    "active": (2080, E, "Is your job active or sedentary", "text"),
    "working": (2140, E, "Are you still working", "text"),
    "area": (2220, L, "Do you live in a rural or an urban area", "text"),
    "married": (2270, L, "Are you married or living with someone on a permanent basis", "text"),
    "single": (2330, L, "How many of the past {years} years were you single", "number"),
    "calm": (2380, L, "On a scale of 0 to 3, how much of a calm, passive person are you (3 is "
                      "the most calm)", "number"),
    "aggressive": (2440, L, "On a scale of 0 to 5, how much of an aggressive, intense and "
                            "competitive person are you (5 is the most aggressive, intense, and "
                            "or competitive", "number"),
    "seatbelts": (2490, L, "Do you use your car's seat belts and follow speed limits regularly",
                  "text"),
    "happiness": (2560, L, "On the following scale how would you rate yourself? HAPPY: 3 2 1 0 "
                           "-1 -2 -3 :UNHAPPY", "number"),
}

# Each adjustment line: the question it follows, its label, and its change:
# a fixed text, or for the operand form the factor the operand is taken by.
LINES = {
    430: ("grandparents", "+0=", "0"), 440: ("grandparents", "+2=", "+2"),
    490: ("mother", "+0=", "0"), 500: ("mother", "+1.5=", "+1.5"),
    540: ("father", "+0=", "0"), 550: ("father", "+2=", "+2"),
    610: ("heart50", "-0=", "0"), 620: ("heart50", "-4=", "-4"),
    680: ("heart60", "-0=", "0"), 690: ("heart60", "-2=", "-2"),
    770: ("diseases", "- 3x", -3),
    870: ("overweight", "-", -1),
    1000: ("cigarettes", "-", -1),
    1050: ("drinks", "-1=", "-1"), 1060: ("drinks", "+3=", "+3"), 1070: ("drinks", "-8=", "-8"),
    1210: ("exercise", "+0=", "0"), 1220: ("exercise", "+3=", "+3"),
    1260: ("sleep", "-0=", "0"), 1270: ("sleep", "-4=", "-4"), 1280: ("sleep", "-6=", "-6"),
    1410: ("breast_exam", "+0=", "0"), 1415: ("breast_exam", "+2=", "+2"),
    1460: ("physical_exam", "+0=", "0"), 1470: ("physical_exam", "+2=", "+2"),
    1560: ("school", "-2=", "-2"), 1570: ("school", "+0=", "0"), 1580: ("school", "+1=", "+1"),
    1590: ("school", "+3=", "+3"),
    1710: ("musician", "+2=", "+2"), 1720: ("musician", "-1=", "-1"),
    1750: ("rugged", "-2=", "-2"), 1770: ("rugged", "+0=", "0"),
    2000: ("income", "-0=", "0"), 2010: ("income", "-2=", "-2"),
    2100: ("active", "+3=", "+3"), 2110: ("active", "-3=", "-3"),
    2150: ("working", "+0=", "0"), 2160: ("working", "+2=", "+2"),
    2240: ("area", "+1=", "+1"), 2250: ("area", "-1=", "-1"),
    2300: ("married", "+3=", "+3"),
    2350: ("single", "-", -1),  # after "married" itself when no years are asked
    2400: ("calm", "+", 1),
    2460: ("aggressive", "-", -1),
    2510: ("seatbelts", "+0=", "0"), 2520: ("seatbelts", "+1=", "+1"),
    2580: ("happiness", "+", 1), 2590: ("happiness", "+", 1),
}

# A woman of 65, professional, not married: every question but the two
# asked only of men and of those who are not professionals is asked.
BASE_ANSWERS = {
    "age": "65", "sex": "f", "grandparents": "no", "mother": "70", "father": "70",
    "heart50": "no", "heart60": "no", "diseases": "0", "overweight": "0", "cigarettes": "0",
    "drinks": "1", "exercise": "no", "sleep": "8", "breast_exam": "no", "physical_exam": "no",
    "school": "12", "professional": "yes", "musician": "no", "rugged": "no", "income": "no",
    "active": "active", "working": "no", "area": "urban", "married": "no", "single": "0",
    "calm": "0", "aggressive": "0", "seatbelts": "no", "happiness": "0",
}

# (question, answer, read, adjustment line or None, change, other answers):
# every adjustment line, every word an answer is read as, and the edges of
# the rules between them.
CASES = [
    ("age", "40", "40", None, None, {}),
    ("sex", "f", "woman", None, None, {}),
    ("sex", "Female", "woman", None, None, {}),
    ("sex", "m", "man", None, None, {}),
    ("sex", "x", "man", None, None, {}),
    ("grandparents", "yes", "yes", 440, "+2", {}),
    ("grandparents", "", "yes", 440, "+2", {}),
    ("grandparents", "Nope", "no", 430, "0", {}),
    ("mother", "79.9", "79.9", 490, "0", {}),
    ("mother", "80", "80", 500, "+1.5", {}),
    ("father", "79", "79", 540, "0", {}),
    ("father", "80", "80", 550, "+2", {}),
    ("heart50", "yes", "yes", 620, "-4", {}),
    ("heart50", "n", "no", 610, "0", {}),
    ("heart60", "y", "yes", 690, "-2", {}),
    ("heart60", "no", "no", 680, "0", {}),
    ("diseases", "1", "1", 770, "-3", {}),
    ("diseases", "0", "0", 770, "0", {}),
    ("diseases", "2.5", "2.5", 770, "-7.5", {}),
    ("diseases", "-1", "-1", 770, "+3", {}),
    ("overweight", "20", "20", 870, "-2", {}),
    ("overweight", "5", "5", 870, "-.5", {}),
    ("overweight", "0", "0", 870, "0", {}),
    ("cigarettes", "0", "0", 1000, "0", {}),
    ("cigarettes", ".5", ".5", 1000, "-2", {}),
    ("cigarettes", "-1", "-1", 1000, "-2", {}),
    ("cigarettes", "1", "1", 1000, "-4", {}),
    ("cigarettes", "1.4", "1.4", 1000, "-5.5", {}),
    ("cigarettes", "1.5", "1.5", 1000, "-7", {}),
    ("cigarettes", "2", "2", 1000, "-8", {}),
    ("cigarettes", "2.5", "2.5", 1000, "-10", {}),
    ("cigarettes", "3", "3", 1000, "-12", {}),
    ("drinks", "0", "0", 1050, "-1", {}),
    ("drinks", "2", "2", 1060, "+3", {}),
    ("drinks", "2.5", "2.5", 1070, "-8", {}),
    ("exercise", "yes", "yes", 1220, "+3", {}),
    ("exercise", "no", "no", 1210, "0", {}),
    ("sleep", "8.9", "8.9", 1260, "0", {}),
    ("sleep", "9", "9", 1270, "-4", {}),
    ("sleep", "9.9", "9.9", 1270, "-4", {}),
    ("sleep", "10", "10", 1280, "-6", {}),
    ("breast_exam", "yes", "yes", 1415, "+2", {}),
    ("breast_exam", "no", "no", 1410, "0", {}),
    ("physical_exam", "yes", "yes", 1470, "+2", {"sex": "m"}),
    ("physical_exam", "no", "no", 1460, "0", {"sex": "m"}),
    ("school", "11.9", "11.9", 1560, "-2", {}),
    ("school", "12", "12", 1570, "0", {}),
    ("school", "14", "14", 1580, "+1", {}),
    ("school", "16.9", "16.9", 1580, "+1", {}),
    ("school", "17", "17", 1590, "+3", {}),
    ("professional", "yes", "yes", None, None, {}),
    ("professional", "no", "no", None, None, {}),
    ("musician", "no", "no", 1710, "+2", {}),
    ("musician", "yes", "yes", 1720, "-1", {}),
    ("rugged", "yes", "yes", 1750, "-2", {"professional": "no"}),
    ("rugged", "no", "no", 1770, "0", {"professional": "no"}),
    ("income", "no", "no", 2000, "0", {}),
    ("income", "yes", "yes", 2010, "-2", {}),
    ("active", "active", "active", 2100, "+3", {}),
    ("active", "a", "active", 2100, "+3", {}),
    ("active", "sedentary", "sedentary", 2110, "-3", {}),
    ("active", "both", "sedentary", 2110, "-3", {}),
    ("working", "yes", "yes", 2160, "+2", {}),
    ("working", "no", "no", 2150, "0", {}),
    ("area", "Rural", "rural", 2240, "+1", {}),
    ("area", "urban", "urban", 2250, "-1", {}),
    ("area", "suburbs", "urban", 2250, "-1", {}),
    ("married", "yes", "married", 2300, "+3", {}),
    ("married", "no", "not married", None, None, {}),
    ("married", "no", "not married", 2350, "0", {"age": "25"}),
    ("single", "10", "10", 2350, "-1", {}),
    ("single", "5", "5", 2350, "-.5", {}),
    ("single", "-10", "-10", 2350, "+1", {}),
    ("calm", "3", "3", 2400, "+3", {}),
    ("calm", "1.5", "1.5", 2400, "+1.5", {}),
    ("aggressive", "5", "5", 2460, "-5", {}),
    ("aggressive", "0", "0", 2460, "0", {}),
    ("seatbelts", "yes", "yes", 2520, "+1", {}),
    ("seatbelts", "no", "no", 2510, "0", {}),
    ("happiness", "3", "3", 2580, "+3", {}),
    ("happiness", "0", "0", 2580, "0", {}),
    ("happiness", "-1", "-1", 2590, "-1", {}),
    ("happiness", "-3", "-3", 2590, "-3", {}),
]


def expected_text(name, age):
    return QUESTIONS[name][2].format(years=Decimal(age) - 25)


class Fields(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lifeexp-fields-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def report_for(self, answers):
        path = os.path.join(self.dir, "answers")
        with open(path, "w") as f:
            f.write("".join(f"{name}={answer}\n" for name, answer in answers.items()))
        result = scripted.run("--answers=" + path, "--report=-")
        self.assertEqual(result.returncode, 0, result.stderr)
        return scripted.load_report(result.stdout, "answers " + repr(answers))

    def check_question(self, q, age):
        """A question of a report against the table."""
        name = q["name"]
        self.assertIn(name, QUESTIONS)
        qid, section, _, kind = QUESTIONS[name]
        self.assertEqual((q["id"], q["section"], q["question"], q["kind"]),
                         (qid, section, expected_text(name, age), kind))

    def test_each_answer_is_read_and_scored_as_the_tables_say(self):
        reached = set()
        for name, answer, read, line, change, others in CASES:
            answers = {**BASE_ANSWERS, **others, name: answer}
            with self.subTest(question=name, answer=answer, others=others):
                report = self.report_for(answers)
                self.assertEqual(report["ending"]["kind"],
                                 "under-20" if name == "age" and Decimal(answer) < 20
                                 else "estimate")
                by_name = {q["name"]: q for q in report["questions"]}
                for q in report["questions"]:
                    self.check_question(q, answers["age"])
                q = by_name[name]
                self.assertEqual((q["answer"], q["read"]), (answer, read))
                if line is None:
                    self.assertIsNone(q["adjustment"])
                    continue
                follows, label, _ = LINES[line]
                # The years-single line follows the marriage question when no
                # years are asked.
                self.assertEqual("married" if line == 2350 and "single" not in by_name
                                 else follows, name)
                a = q["adjustment"]
                self.assertEqual((a["line"], a["label"], a["change"]), (line, label, change))
                reached.add(line)
        self.assertEqual(reached, set(LINES), "every adjustment line has a case")

    def test_every_golden_runs_adjustments_are_the_tables_lines(self):
        for golden in scripted.golden_runs():
            result = scripted.run(*golden.args, "--report=-", stdin=golden.input)
            report = scripted.load_report(result.stdout, golden.name)
            age = report["age"]
            for q in report["questions"]:
                with self.subTest(run=golden.name, question=q["id"]):
                    self.check_question(q, age)
                    a = q["adjustment"]
                    if a is None:
                        continue
                    follows, label, change = LINES[a["line"]]
                    if a["line"] == 2350 and q["name"] == "married":
                        follows = "married"  # no years were asked
                    self.assertEqual(q["name"], follows)
                    self.assertEqual(a["label"], label)
                    if a["after"] is None:
                        continue
                    if isinstance(change, str):
                        self.assertEqual(a["change"], change)
                        self.assertIsNone(a["operand"])
                    else:
                        self.assertEqual(Decimal(a["change"]), change * Decimal(a["operand"]))

    def test_the_list_of_questions_is_the_table(self):
        plain = scripted.run("--questions")
        self.assertEqual((plain.returncode, plain.stderr), (0, b""))
        blocks = plain.stdout.decode().split("\n\n")[1:]
        listed = []
        for block in blocks:
            first, *rest = block.strip("\n").split("\n")
            qid, name = first.split()
            text = " ".join(" ".join(rest).split(" asked: ")[0].split())
            listed.append((name, int(qid), text))
        # The list runs each branch with a woman of 35: 10 years past 25.
        self.assertEqual(listed, [(name, q[0], expected_text(name, 35))
                                  for name, q in QUESTIONS.items()])

        result = scripted.run("--questions=json")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        listing = json.loads(result.stdout)
        self.assertEqual(listing["program"], "lifeexp")
        tests = {"sex": {"letter": "F", "found": "woman", "otherwise": "man"},
                 "active": {"letter": "A", "found": "active", "otherwise": "sedentary"},
                 "area": {"letter": "R", "found": "rural", "otherwise": "urban"},
                 "married": {"letter": "Y", "found": "married", "otherwise": "not married"}}
        conditional = {"breast_exam": "a woman older than 30", "physical_exam": "a man older than 40",
                       "musician": "professional (1660) is read as yes",
                       "rugged": "professional (1660) is read as no", "working": "61 or older",
                       "single": "married (2270) is read as not married, and older than 25"}
        self.assertEqual([q["name"] for q in listing["questions"]], list(QUESTIONS))
        for q in listing["questions"]:
            name = q["name"]
            qid, section, _, kind = QUESTIONS[name]
            with self.subTest(question=name):
                self.assertEqual((q["id"], q["section"], q["question"], q["kind"]),
                                 (qid, section, expected_text(name, 35), kind))
                if kind == "number":
                    self.assertIsNone(q["test"])
                else:
                    self.assertEqual(q["test"], tests.get(
                        name, {"letter": "N", "found": "no", "otherwise": "yes"}))
                if name == "age":
                    self.assertEqual(q["asked"], "always")
                elif name in conditional:
                    self.assertTrue(q["asked"].startswith("from 20, when " + conditional[name]),
                                    q["asked"])
                else:
                    self.assertEqual(q["asked"], "from 20")

    def test_the_list_as_json_is_valid_against_its_schema(self):
        # The listing itself, then the listing with one fault at a time: the
        # schema must take the one and refuse each of the others.
        listing = json.loads(scripted.run("--questions=json").stdout)

        def changed(change):
            copy = json.loads(json.dumps(listing))
            change(copy, {q["name"]: q for q in copy["questions"]})
            return copy

        faults = {
            "a test for a number": lambda l, q: q["age"].update(
                test={"letter": "N", "found": "no", "otherwise": "yes"}),
            "no test for a text": lambda l, q: q["sex"].update(test=None),
            "a letter in lower case": lambda l, q: q["sex"]["test"].update(letter="f"),
            "a reading in other words": lambda l, q: q["area"]["test"].update(found="country"),
            "an unknown kind": lambda l, q: q["age"].update(kind="scale"),
            "an unknown section": lambda l, q: q["mother"].update(section="FAMILY"),
            "a condition in other words": lambda l, q: q["working"].update(asked="if 61"),
            "a field more": lambda l, q: q["age"].update(prompt="age"),
            "a field less": lambda l, q: q["age"].pop("asked"),
            "another program": lambda l, q: l.update(program="lifeexpectancy"),
        }
        documents = [("the listing", listing)] + [(name, changed(change))
                                                  for name, change in faults.items()]
        errors = scripted.schema_errors(documents, scripted.QUESTIONS_SCHEMA_PATH)
        if errors is None:
            self.skipTest("python3-jsonschema not found (Debian package python3-jsonschema)")
        self.assertEqual(errors["the listing"], [])
        for name in faults:
            with self.subTest(fault=name):
                self.assertNotEqual(errors[name], [])


if __name__ == "__main__":
    scripted.main(__doc__)
