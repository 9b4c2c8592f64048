#!/usr/bin/python3
"""Runs Python test cases for CTest so that a run cannot pass without checking.

    python_tests.py NAME...

NAMEs are unittest's (module, module.Class or module.Class.test_name), the
modules found in the current folder. The cases run as `python3 -m unittest
-v` runs them; the run fails (exit 1) when a case fails, when no case ran
unskipped, or when every case of a class was skipped. The end-to-end classes
skip themselves unless the wrapper that runs them (tests/e2e/with-xvfb.sh,
with-sway.sh) set what they need, so a class skipped whole means a command
that does not give its class what it needs: the run checked nothing of it.

A test says why where skipping is right. A class that another command runs
(under another window manager rule, say) is skipped with
runs_elsewhere_unless, and may be skipped whole in a run that checks
something else. A test that cannot run at all on a machine ends with
skip_run, which exits 77; every Python test has that as its
SKIP_RETURN_CODE (sea_add_python_test in tests/CMakeLists.txt), so CTest
shows it skipped, not passed."""

import collections
import os
import sys
import unittest

SKIPPED = 77


def skip_run(why):
    """Ends a test that cannot run on this machine, saying why."""
    print(f"skipped: {why}", flush=True)
    sys.exit(SKIPPED)


def runs_elsewhere_unless(condition, why):
    """unittest.skipUnless for a class that a run is not meant for, why
    naming the command that runs it: the runner accepts it skipped whole."""

    def decorate(cls):
        cls.runs_elsewhere = why
        return unittest.skipUnless(condition, why)(cls)

    return decorate


def cases_of(suite):
    """The test cases in a suite, however deeply nested."""
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            yield from cases_of(test)
        else:
            yield test


def class_of(case):
    return f"{type(case).__module__}.{type(case).__qualname__}"


class CountingResult(unittest.TextTestResult):
    """unittest's verbose result, which also keeps the cases that started
    and the reasons given for skipping a case whole (not a subtest of it)
    or a class in its setUpClass."""

    def __init__(self, *arguments, **options):
        super().__init__(*arguments, **options)
        self.started = set()
        self.skip_reasons = collections.defaultdict(set)  # by case id or class name

    def startTest(self, test):
        super().startTest(test)
        self.started.add(test.id())

    def addSkip(self, test, reason):
        super().addSkip(test, reason)
        if isinstance(test, unittest.TestCase):
            self.skip_reasons[test.id()].add(reason)
        elif test.description.startswith("setUpClass ("):
            self.skip_reasons[test.description[len("setUpClass ("):-1]].add(reason)


def classes_skipped_whole(cases, result):
    """Each class none of whose cases ran unskipped, with the reasons given
    for skipping it."""
    checked = collections.Counter()
    reasons = collections.defaultdict(set)
    for case in cases:
        if getattr(case, "runs_elsewhere", None):
            continue
        name = class_of(case)
        checked[name] += 0
        skipped = result.skip_reasons.get(case.id(), set())
        reasons[name] |= result.skip_reasons.get(name, set()) | skipped
        if case.id() in result.started and not skipped:
            checked[name] += 1
    return {name: sorted(reasons[name]) for name, count in checked.items() if count == 0}


def run(suite):
    """Runs the suite; returns the exit code the module's docstring gives."""
    cases = list(cases_of(suite))
    result = unittest.TextTestRunner(verbosity=2, resultclass=CountingResult).run(suite)
    problems = []
    if not result.started - set(result.skip_reasons):
        problems.append("no case ran unskipped" if cases else "no test cases were found")
    for name, reasons in classes_skipped_whole(cases, result).items():
        why = f" ({'; '.join(reasons)})" if reasons else ""
        problems.append(f"every case of {name} was skipped{why}: give it what it needs, or "
                        "say which other command runs it")
    for problem in problems:
        print(f"FAILED: {problem}", file=sys.stderr)
    return 0 if result.wasSuccessful() and not problems else 1


def main(names):
    if not names:
        sys.exit(__doc__)
    sys.path.insert(0, os.getcwd())
    return run(unittest.defaultTestLoader.loadTestsFromNames(names))


if __name__ == "__main__":
    # Through the module's own name, so that the tests importing it share
    # this copy.
    import python_tests
    sys.exit(python_tests.main(sys.argv[1:]))
