"""The runner every Python test goes through (python_tests.py), on small
modules written for each case: what it lets pass, what it fails, and what
it reports as skipped."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "python_tests.py")

PASSING = """
    class Checks(unittest.TestCase):
        def test_one(self):
            pass
"""
SKIPPED_WHOLE = """
    @unittest.skipUnless(os.environ.get("NOT_SET_BY_ANYONE"), "needs the wrapper")
    class Guarded(unittest.TestCase):
        def test_one(self):
            pass

        def test_two(self):
            pass
"""
SKIPPED_IN_SET_UP_CLASS = """
    class Guarded(unittest.TestCase):
        @classmethod
        def setUpClass(cls):
            raise unittest.SkipTest("no display")

        def test_one(self):
            pass
"""
PARTLY_SKIPPED = """
    class Partly(unittest.TestCase):
        def test_one(self):
            pass

        @unittest.skip("not at this scale")
        def test_two(self):
            pass
"""
FAILING = """
    class Checks(unittest.TestCase):
        def test_one(self):
            self.fail("wrong")
"""
RUNS_ELSEWHERE = """
    import python_tests

    @python_tests.runs_elsewhere_unless(os.environ.get("NOT_SET_BY_ANYONE"), "the other run has it")
    class Elsewhere(unittest.TestCase):
        def test_one(self):
            pass
"""
SKIPPING_THE_RUN = """
    import python_tests
    python_tests.skip_run("needs root")
"""

# name, the module, the exit code, a line the run must print (stdout or
# stderr), or None
CASES = [
    ("every case ran", PASSING, 0, None),
    ("a class skipped whole beside one that ran", PASSING + SKIPPED_WHOLE, 1,
     "FAILED: every case of case.Guarded was skipped (needs the wrapper): give it what it "
     "needs, or say which other command runs it"),
    ("a class skipped in setUpClass", PASSING + SKIPPED_IN_SET_UP_CLASS, 1,
     "FAILED: every case of case.Guarded was skipped (no display): give it what it needs, or "
     "say which other command runs it"),
    ("a class another command runs, beside one that ran", PASSING + RUNS_ELSEWHERE, 0, None),
    ("only a class another command runs", RUNS_ELSEWHERE, 1, "FAILED: no case ran unskipped"),
    ("some cases of a class skipped", PARTLY_SKIPPED, 0, None),
    ("a case that fails", FAILING, 1, None),
    ("no cases", "", 1, "FAILED: no test cases were found"),
    ("a run the test skips", SKIPPING_THE_RUN, 77, "skipped: needs root"),
]


class Runner(unittest.TestCase):
    def test_fails_runs_that_check_nothing_and_reports_skipped_runs(self):
        for name, body, code, line in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(folder, "case.py"), "w", encoding="utf-8") as module:
                    module.write("import os\nimport unittest\n" + textwrap.dedent(body))
                done = subprocess.run([sys.executable, "-B", RUNNER, "case"], cwd=folder,
                                      capture_output=True, text=True, timeout=60, check=False)
                output = done.stdout + done.stderr
                self.assertEqual(done.returncode, code, output)
                if line is not None:
                    self.assertIn(line, output.split("\n"))


if __name__ == "__main__":
    unittest.main()
