"""seablit, seaslide and bmpcheck as built: --help and --version answered
on standard output with status 0, any other argument to the two programs
refused with the usage on standard error and status 2, all without a
display (none is set, so a program that tried to open one would fail with
status 1)."""

import os
import subprocess
import unittest

VERSION = os.environ.get("SEA_VERSION", "")
PROGRAMS = ("seablit", "seaslide", "bmpcheck")


def run(program, *arguments):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    done = subprocess.run([os.environ[program.upper()], *arguments], env=env,
                          capture_output=True, timeout=20, check=False)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


class CommandLines(unittest.TestCase):
    def test_help_prints_the_usage_and_the_options(self):
        for program in PROGRAMS:
            with self.subTest(program):
                status, out, err = run(program, "--help")
                self.assertEqual((status, err), (0, ""))
                self.assertTrue(out.startswith(f"Usage: {program}"), out)
                self.assertIn("--version", out)

    def test_version_prints_the_projects_version(self):
        for program in PROGRAMS:
            with self.subTest(program):
                self.assertEqual(run(program, "--version"), (0, f"{program} {VERSION}\n", ""))

    def test_any_other_argument_gets_the_usage_on_stderr_and_status_2(self):
        cases = [("seablit", "sea.bmp"), ("seablit", "-h"), ("seaslide", "--help", "x"),
                 ("seaslide", "--geometry=10x10"), ("bmpcheck", "--frobnicate"),
                 ("bmpcheck",), ("bmpcheck", "a", "b", "c")]
        for program, *arguments in cases:
            with self.subTest(program=program, arguments=arguments):
                status, out, err = run(program, *arguments)
                self.assertEqual((status, out), (2, ""))
                self.assertIn(f"Usage: {program}", err)


if __name__ == "__main__":
    unittest.main()
