"""The Debian package as a user gets it: built by tools/package.sh, free of
lintian errors, installed with apt-get, its programs started as their menu
entries say on a private X server, then purged, leaving nothing behind.

    tests/e2e/with-xvfb.sh --wm -- /usr/bin/python3 package_test.py

Needs root, and a machine where the package is not installed already: exits
77 (skipped) with the reason otherwise. Only one run at a time on a machine
installs the package; others wait for it. The cases run through
tests/support/python_tests.py, as every Python test's do."""

import configparser
import fcntl
import os
import subprocess
import sys
import time
import unittest

TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path[:0] = [os.path.join(TESTS, "e2e_programs"), os.path.join(TESTS, "support")]
import programs  # noqa: E402
import python_tests  # noqa: E402
import scenes  # noqa: E402
import xscreen  # noqa: E402

PACKAGE = "seaships"
SOURCE = os.environ.get("SEA_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
LOCK = "/run/lock/seaships-package-test.lock"
LOCK_WAIT_SECONDS = 1800
APT = ["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=300"]
APT_ENV = dict(os.environ, DEBIAN_FRONTEND="noninteractive")


def run(command, **options):
    """The finished command; raises with its output when it fails."""
    done = subprocess.run(command, capture_output=True, check=False, **options)
    if done.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed ({done.returncode}):\n"
                             f"{done.stdout.decode(errors='replace')[-3000:]}"
                             f"{done.stderr.decode(errors='replace')[-3000:]}")
    return done.stdout.decode()


def status(package):
    """dpkg's two-letter state of the package ("ii" installed), or "" when
    dpkg does not know it."""
    done = subprocess.run(["dpkg-query", "-W", "-f", "${db:Status-Abbrev}", package],
                          capture_output=True, check=False)
    return done.stdout.decode().strip() if done.returncode == 0 else ""


def is_installed(package):
    return status(package) == "ii"


def contents(deb):
    """The paths the package holds, folders included, as absolute paths."""
    paths = set()
    for line in run(["dpkg-deb", "-c", deb]).split("\n"):
        if line:
            path = line.split(None, 5)[5].split(" -> ")[0]
            paths.add(os.path.normpath("/" + path))
    paths.discard("/")
    return paths


def entry(program):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(f"/usr/share/applications/{program}.desktop", encoding="utf-8")
    return parser["Desktop Entry"]


class InstalledPackage(unittest.TestCase):
    """One install, checked, and one purge, checked, in that order."""

    @classmethod
    def setUpClass(cls):
        built = run(["bash", os.path.join(SOURCE, "tools", "package.sh")])
        cls.deb = built.strip().split("\n")[-1]
        cls.paths = contents(cls.deb)
        cls.existing_before = {p for p in cls.paths if os.path.lexists(p)}

    def test_1_lintian_finds_no_error(self):
        done = subprocess.run(["lintian", "--fail-on", "error", self.deb], capture_output=True,
                              check=False)
        self.assertEqual(done.returncode, 0, done.stdout.decode())

    def test_2_installs_what_it_holds_and_nothing_else(self):
        # Packages other developers install meanwhile are none of ours: what
        # apt-get would install is asked before, not compared after.
        plan = run(APT + ["install", "--simulate", "--no-install-recommends",
                          os.path.abspath(self.deb)], env=APT_ENV)
        self.assertEqual([line.split()[1] for line in plan.split("\n") if line.startswith("Inst ")],
                         [PACKAGE], "installing would pull in other packages, which "
                         "tools/setup.sh installs")
        run(APT + ["install", "--no-install-recommends", os.path.abspath(self.deb)], env=APT_ENV)
        self.assertTrue(is_installed(PACKAGE))
        listed = {os.path.normpath(p) for p in run(["dpkg", "-L", PACKAGE]).split("\n") if p}
        listed.discard("/.")
        self.assertEqual(listed, self.paths)

    def test_3_seablit_runs_as_its_menu_entry_says(self):
        fields = entry("seablit")
        program = programs.start(self, "seablit", fields["Path"], path=fields["Exec"])
        window = program.main_window("Движение судна")
        self.assertEqual(xscreen.window_class(window), ("seablit", "seablit"))
        scene = scenes.BlitScene()
        left, top, width, height = scenes.BLIT_AREA

        def ship_over_the_sea():
            area = xscreen.capture(window).image.crop((left, top, left + width, top + height))
            guess = -scene.ship_width + int((time.monotonic() - program.started) / 0.05)
            return scene.find_ship(area, guess) is not None

        xscreen.wait_for("the ship over the sea in the picture area", ship_over_the_sea, 10.0)

    def test_3_seaslide_runs_as_its_menu_entry_says(self):
        fields = entry("seaslide")
        self.assertNotIn("Path", fields)
        program = programs.start(self, "seaslide", "/", path=fields["Exec"])
        window = program.main_window("Form1")
        self.assertEqual(xscreen.window_class(window), ("seaslide", "seaslide"))

        def ship_over_the_sea():
            shot = xscreen.capture(window).image
            scene = scenes.SlideScene(shot.size, shot.getpixel((0, 0)))
            guess = scenes.SLIDE_FIRST_LEFT + scenes.SLIDE_STEP * int(
                (time.monotonic() - program.started) / scenes.SLIDE_STEP_SECONDS)
            return scene.find_ship(shot, guess) is not None

        xscreen.wait_for("the ship over the sea", ship_over_the_sea, 10.0)

    def test_3_seaslide_finds_sdls_display_where_the_user_names_it(self):
        # SDL's display is a module beside the programs, loaded only then.
        program = programs.start(self, "seaslide", "/", path=entry("seaslide")["Exec"],
                                 env=dict(os.environ, SDL_VIDEODRIVER="x11"))
        window = program.main_window("Form1")
        self.assertEqual(xscreen.window_class(window), ("seaslide", "seaslide"))

    def test_3_manual_pages_and_bmpcheck_are_found(self):
        self.assertEqual(run(["man", "-w", "seablit"]).strip(),
                         "/usr/share/man/man6/seablit.6.gz")
        self.assertEqual(run(["man", "-w", "bmpcheck"]).strip(),
                         "/usr/share/man/man1/bmpcheck.1.gz")
        self.assertTrue(run(["bmpcheck", "/usr/share/seaships/sea.bmp"]).startswith("327 x 245,"))

    def test_4_purging_leaves_nothing_behind(self):
        run(APT + ["purge", PACKAGE], env=APT_ENV)
        self.assertFalse(is_installed(PACKAGE))
        left = sorted(p for p in self.paths - self.existing_before if os.path.lexists(p))
        self.assertEqual(left, [], "files of the package left after purging it")
        gone = sorted(p for p in self.existing_before if not os.path.lexists(p))
        self.assertEqual(gone, [], "folders that were there before are gone")


def purge_if_known():
    """Purges the package in whatever state a failed step left it."""
    if status(PACKAGE) not in ("", "un"):
        subprocess.run(APT + ["purge", PACKAGE], env=APT_ENV, capture_output=True, check=False)


def hold_machine_lock():
    """Waits, for a bounded time, until no other run on this machine is
    installing the package, and keeps the lock until the process ends."""
    os.makedirs(os.path.dirname(LOCK), exist_ok=True)
    lock = open(LOCK, "w")  # noqa: SIM115 (held until exit)
    deadline = time.monotonic() + LOCK_WAIT_SECONDS
    while True:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return lock
        except BlockingIOError:
            if time.monotonic() > deadline:
                sys.exit(f"another run held {LOCK} for {LOCK_WAIT_SECONDS} s")
            time.sleep(1.0)


def main():
    if os.geteuid() != 0:
        python_tests.skip_run("installing the package with apt-get needs root")
    lock = hold_machine_lock()
    if is_installed(PACKAGE):
        python_tests.skip_run(f"{PACKAGE} is installed on this machine already, and the test "
                              "would remove it; remove it first (apt-get purge seaships)")
    try:
        code = python_tests.run(unittest.defaultTestLoader.loadTestsFromTestCase(InstalledPackage))
    finally:
        # A failure halfway must not leave the package installed.
        purge_if_known()
        lock.close()
    sys.exit(code)


if __name__ == "__main__":
    main()
