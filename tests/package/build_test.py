"""The Debian package as tools/package.sh builds it: twice, from copies of
the source in two folders, at two times, under two umasks and time zones,
giving byte-identical packages; lintian, with its pedantic checks, finding
nothing above information in the binary package or in the source package.

    build_test.py FOLDER

builds into FOLDER/a and FOLDER/b; FOLDER/a keeps its package for the
install test."""

import filecmp
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from commands import run

SOURCE = os.environ.get("SEA_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
FOLDER = None


def build(folder, env=None):
    """The .deb that tools/package.sh leaves in folder, and its log: its
    standard error, sent to a file as a user's 2>log would."""
    log_path = os.path.join(os.path.dirname(folder), os.path.basename(folder) + ".log")
    os.makedirs(os.path.dirname(log_path), exist_ok=True)
    with open(log_path, "wb") as log:
        done = subprocess.run(["bash", os.path.join(SOURCE, "tools", "package.sh"), folder],
                              env=env, stdout=subprocess.PIPE, stderr=log, check=False)
    with open(log_path, "rb") as log:
        logged = log.read()
    if done.returncode != 0:
        raise AssertionError(f"tools/package.sh failed ({done.returncode}):\n"
                             f"{logged[-3000:].decode(errors='replace')}")
    deb = done.stdout.decode().strip().split("\n")[-1]
    if os.path.dirname(deb) != folder or not os.path.isfile(deb):
        raise AssertionError(f"tools/package.sh printed {deb!r}, not a package in {folder}")
    return deb, logged


def copy_source(tree):
    """What git holds of the source, with the tree's changes, copied to tree."""
    listed = run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                 cwd=SOURCE)
    for name in filter(None, listed.split("\0")):
        path = os.path.join(SOURCE, name)
        if os.path.isfile(path):
            os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
            shutil.copy2(path, os.path.join(tree, name))


def lintian_findings(target):
    """lintian's lines for target above information (E:, W:), pedantic
    checks included."""
    done = subprocess.run(["lintian", "--pedantic", "--display-info", target],
                          capture_output=True, check=False)
    lines = done.stdout.decode(errors="replace").split("\n")
    if done.returncode not in (0, 2) and not any(lines):
        raise AssertionError(f"lintian failed: {done.stderr.decode(errors='replace')}")
    return [line for line in lines if line[:2] in ("E:", "W:")]


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.first, cls.first_log = build(os.path.join(FOLDER, "a"))
        umask = os.umask(0o002)
        try:
            cls.second, _ = build(os.path.join(FOLDER, "b"), env=dict(os.environ, TZ="Asia/Tokyo"))
        finally:
            os.umask(umask)

    def test_its_log_is_the_build_told_once(self):
        # A log written over by a second opening of the file holds NUL bytes.
        self.assertNotIn(b"\0", self.first_log)
        self.assertIn(b"dpkg-buildpackage", self.first_log)

    def test_two_builds_are_byte_identical(self):
        for first in [self.first] + glob.glob(os.path.join(FOLDER, "a", "seaships-dbgsym_*")):
            second = os.path.join(FOLDER, "b", os.path.basename(first))
            with self.subTest(os.path.basename(first)):
                self.assertTrue(filecmp.cmp(first, second, shallow=False),
                                f"{first} and {second} differ (diffoscope tells where)")

    def test_lintian_finds_nothing_above_information_in_the_binary_package(self):
        self.assertEqual(lintian_findings(self.first), [])

    def test_the_source_package_holds_the_source_alone_and_lintian_finds_nothing(self):
        with tempfile.TemporaryDirectory(prefix="seaships-source-") as scratch:
            # The source package of what tools/package.sh built from: its copy
            # is gone, so the tree is copied again the same way, with the
            # build folders a checkout has once tools/run.sh, tools/test.sh
            # and tools/package.sh have run.
            tree = os.path.join(scratch, "seaships")
            copy_source(tree)
            held = {os.path.relpath(os.path.join(folder, name), tree)
                    for folder, _, names in os.walk(tree) for name in names}
            for build in ("build", "build-asan", "build-fuzz", "build-deb"):
                os.makedirs(os.path.join(tree, build, "tests"))
                with open(os.path.join(tree, build, "tests", "CMakeCache.txt"), "w") as made:
                    made.write("built\n")
            run(["dpkg-source", "--build", "seaships"], cwd=scratch)
            (tarball,) = glob.glob(os.path.join(scratch, "seaships_*.tar.*"))
            members = {name.split("/", 1)[1] for name in run(["tar", "-tf", tarball]).split("\n")
                       if name and not name.endswith("/")}
            # dpkg-source leaves out what version control keeps for itself.
            self.assertEqual(members, held - {".gitignore"})
            (dsc,) = glob.glob(os.path.join(scratch, "*.dsc"))
            self.assertEqual(lintian_findings(dsc), [])

if __name__ == "__main__":
    FOLDER = os.path.abspath(sys.argv.pop(1))
    unittest.main()
