#!/usr/bin/env python3
"""--summary on constructed runs: answers that tie for the most years added
or cost are all named, in the order asked, and said to tie (three +3 answers
and three -2 answers; +1.5 from a fixed line and from an operand); none is
named where no answer added years; and every scored answer is listed with
its change, the largest first, equal ones in the order asked. The lines
before the summary are the run's without it.

Usage: test_summary.py PATH-TO-LIFEEXP
"""

import os
import shutil
import tempfile
import unittest

import scripted

# A man of 40, not professional, not married: no question is worth more
# than +3 or costs more than -3 here but those the cases set.
PLAIN = {
    "age": "40", "sex": "m", "grandparents": "no", "mother": "70", "father": "70",
    "heart50": "no", "heart60": "no", "diseases": "0", "overweight": "0", "cigarettes": "0",
    "drinks": "0", "exercise": "no", "sleep": "8", "school": "12", "professional": "no",
    "rugged": "no", "income": "no", "active": "sedentary", "area": "urban", "married": "no",
    "single": "0", "calm": "0", "aggressive": "0", "seatbelts": "no", "happiness": "0",
}

THREE_WAY_TIES = (
    {"heart60": "yes", "overweight": "20", "drinks": "2", "exercise": "yes", "income": "yes",
     "active": "active", "calm": "2", "aggressive": "1"},
    """\
Summary of the estimate
Base life expectancy: 71.8
HEREDITY: -2
HEALTH AND DIET: +4
EDUCATION AND OCCUPATION: +1
LIFESTYLE: 0
Added the most years: +3 each, a tie of three answers:
  How many drinks do you have a day? 2
  Do you exercise moderately -- jog, bike ride, take long walks, swim -- at
    least 2 or 3 times a week? yes
  Is your job active or sedentary? active
Cost the most years: -2 each, a tie of three answers:
  Did any of the above die of a heart attack or stroke before age 60? yes
  How many pounds overweight are you? 20
  Is your annual income over $40,000? yes
Every scored answer, the largest change first:
  +3 drinks: 2
  +3 exercise: yes
  +3 active: active
  +2 calm: 2
  0 grandparents: no
  0 mother: 70
  0 father: 70
  0 heart50: no
  0 diseases: 0
  0 cigarettes: 0
  0 sleep: 8
  0 school: 12
  0 rugged: no
  0 single: 0
  0 seatbelts: no
  0 happiness: 0
  -1 area: urban
  -1 aggressive: 1
  -2 heart60: yes
  -2 overweight: 20
  -2 income: yes
""")

# +1.5 from the fixed line of the mother's age and from the calm rating's
# operand; the single largest cost.
TWO_FORMS_TIE = (
    {"mother": "80", "calm": "1.5"},
    """\
Summary of the estimate
Base life expectancy: 71.8
HEREDITY: +1.5
HEALTH AND DIET: -1
EDUCATION AND OCCUPATION: -3
LIFESTYLE: +.5
Added the most years: +1.5 each, a tie of two answers:
  What is/was your mother's age? 80
  On a scale of 0 to 3, how much of a calm, passive person are you (3 is the
    most calm)? 1.5
Cost the most years: -3, Is your job active or sedentary? sedentary
Every scored answer, the largest change first:
  +1.5 mother: 80
  +1.5 calm: 1.5
  0 grandparents: no
  0 father: 70
  0 heart50: no
  0 heart60: no
  0 diseases: 0
  0 overweight: 0
  0 cigarettes: 0
  0 exercise: no
  0 sleep: 8
  0 school: 12
  0 rugged: no
  0 income: no
  0 single: 0
  0 aggressive: 0
  0 seatbelts: no
  0 happiness: 0
  -1 drinks: 0
  -1 area: urban
  -3 active: sedentary
""")

NOTHING_ADDED = (
    {},
    """\
Summary of the estimate
Base life expectancy: 71.8
HEREDITY: 0
HEALTH AND DIET: -1
EDUCATION AND OCCUPATION: -3
LIFESTYLE: -1
No answer added years.
Cost the most years: -3, Is your job active or sedentary? sedentary
Every scored answer, the largest change first:
  0 grandparents: no
  0 mother: 70
  0 father: 70
  0 heart50: no
  0 heart60: no
  0 diseases: 0
  0 overweight: 0
  0 cigarettes: 0
  0 exercise: no
  0 sleep: 8
  0 school: 12
  0 rugged: no
  0 income: no
  0 single: 0
  0 calm: 0
  0 aggressive: 0
  0 seatbelts: no
  0 happiness: 0
  -1 drinks: 0
  -1 area: urban
  -3 active: sedentary
""")


class Summary(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lifeexp-summary-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def test_ties_and_the_list_of_every_scored_answer(self):
        for name, (changed, expected) in [("three-way ties", THREE_WAY_TIES),
                                          ("a tie of two forms", TWO_FORMS_TIE),
                                          ("nothing added", NOTHING_ADDED)]:
            with self.subTest(case=name):
                path = os.path.join(self.dir, "answers")
                with open(path, "w") as f:
                    f.writelines(f"{q}={a}\n" for q, a in {**PLAIN, **changed}.items())
                plain = scripted.run("--answers=" + path)
                result = scripted.run("--answers=" + path, "--summary")
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                # Before the new line that ends every run.
                self.assertTrue(plain.stdout.endswith(b"---\n\n\n\n\n"))
                self.assertEqual(result.stdout, plain.stdout[:-1] + expected.encode() + b"\n")


if __name__ == "__main__":
    scripted.main(__doc__)
