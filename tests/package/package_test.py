"""The Debian package as a user gets it, built by tools/package.sh (the
test package_build leaves it in FOLDER): installed, its programs started as
their menu entries say on a private X server, then purged, leaving nothing
behind.

    tests/e2e/with-xvfb.sh --wm -- /usr/bin/python3 package_test.py FOLDER

It never harms the machine it runs on. It holds dpkg's own lock from before
it looks whether anything of ours is installed until after it has purged
what it installed, so no person's apt-get or dpkg can come in between; it
installs only where neither the package nor any file of it is there (and is
skipped, status 77, otherwise, or without root); and it purges only what it
installed itself. The cases run through tests/support/python_tests.py, as
every Python test's do."""

import configparser
import fcntl
import glob
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path[:0] = [os.path.join(TESTS, "e2e_programs"), os.path.join(TESTS, "support")]
from commands import run  # noqa: E402
import programs  # noqa: E402
import python_tests  # noqa: E402
import scenes  # noqa: E402
import xscreen  # noqa: E402

PACKAGE = "seaships"
SOURCE = os.environ.get("SEA_SOURCE_DIR",
                        os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# dpkg's lock for the front ends (apt-get, dpkg itself): whoever holds it
# may change what is installed, and dpkg run with DPKG_FRONTEND_LOCKED
# leaves it to its caller.
DPKG_LOCK = "/var/lib/dpkg/lock-frontend"
LOCK_WAIT_SECONDS = 600
DPKG = ["dpkg"]
DPKG_ENV = dict(os.environ, DEBIAN_FRONTEND="noninteractive", DPKG_FRONTEND_LOCKED="1")
DEB = None


class Skip(Exception):
    """Why the test cannot run on this machine."""


def status(package):
    """dpkg's two-letter state of the package ("ii" installed), or "" when
    dpkg does not know it."""
    done = subprocess.run(["dpkg-query", "-W", "-f", "${db:Status-Abbrev}", package],
                          capture_output=True, check=False)
    return done.stdout.decode().strip() if done.returncode == 0 else ""


def contents(deb):
    """The paths the package holds, folders included, as absolute paths,
    and which of them are folders."""
    paths, folders = set(), set()
    for line in run(["dpkg-deb", "-c", deb]).split("\n"):
        if line:
            path = os.path.normpath("/" + line.split(None, 5)[5].split(" -> ")[0])
            paths.add(path)
            if line.startswith("d"):
                folders.add(path)
    paths.discard("/")
    return paths, folders


class Installation:
    """The package installed by this run, under dpkg's lock."""

    def __init__(self, deb):
        self.deb = deb
        self.paths, self.folders = contents(deb)
        self.lock = None
        self.installed = False
        self.existing_before = set()

    def hold_dpkg_lock(self):
        """Waits, for a bounded time, until no package manager runs, and
        keeps dpkg's lock until release()."""
        self.lock = open(DPKG_LOCK, "w")  # noqa: SIM115 (held until release)
        deadline = time.monotonic() + LOCK_WAIT_SECONDS
        while True:
            try:
                fcntl.lockf(self.lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                return
            except OSError:
                if time.monotonic() > deadline:
                    raise Skip(f"a package manager held {DPKG_LOCK} for "
                               f"{LOCK_WAIT_SECONDS} s") from None
                time.sleep(1.0)

    def check_nothing_of_ours_is_here(self):
        state = status(PACKAGE)
        if state not in ("", "un", "pn"):
            raise Skip(f"{PACKAGE} is on this machine already (dpkg: {state}), and the "
                       f"test would replace it; remove it first (apt-get purge {PACKAGE})")
        present = sorted(p for p in self.paths - self.folders if os.path.lexists(p))
        if present:
            raise Skip(f"files the package would install are there already ({present[0]} "
                       "and maybe more, from an install without the package?); the test "
                       "would replace them")
        self.existing_before = {p for p in self.folders if os.path.lexists(p)}

    def install(self):
        self.installed = True
        run(DPKG + ["--install", self.deb], env=DPKG_ENV)

    def purge(self):
        if self.installed:
            run(DPKG + ["--purge", PACKAGE], env=DPKG_ENV)
            self.installed = False

    def release(self):
        if self.installed:
            subprocess.run(DPKG + ["--purge", PACKAGE], env=DPKG_ENV, capture_output=True,
                           check=False)
        if self.lock:
            self.lock.close()


INSTALLATION = None


def autopkgtests():
    """The stanzas of debian/tests/control, each with its test's name, the
    packages it depends on and its restrictions, as autopkgtest reads them:
    fields folded onto lines that begin with a blank, comments left out."""
    with open(os.path.join(SOURCE, "debian", "tests", "control"), encoding="utf-8") as control:
        text = "".join(line for line in control if not line.startswith("#"))
    tests = []
    for stanza in filter(str.strip, text.split("\n\n")):
        fields = {}
        for name, value in re.findall(r"^(\S[^:]*):(.*(?:\n[ \t].*)*)", stanza, re.MULTILINE):
            fields[name] = " ".join(value.split())
        for name in fields["Tests"].split():
            tests.append({
                "Tests": name,
                "Depends": [d.strip() for d in fields.get("Depends", "@").split(",") if d.strip()],
                "Restrictions": fields.get("Restrictions", "").replace(",", " ").split(),
            })
    return tests


def entry(program):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(f"/usr/share/applications/{program}.desktop", encoding="utf-8")
    return parser["Desktop Entry"]


class InstalledPackage(unittest.TestCase):
    """One install, checked, and one purge, checked, in that order."""

    def test_1_installing_would_bring_nothing_else(self):
        # What apt-get would do for a user, asked without changing anything:
        # install this package alone, its dependencies being there already.
        plan = run(["apt-get", "install", "--simulate", "--no-install-recommends", "-q",
                    INSTALLATION.deb])
        self.assertEqual([line.split()[1] for line in plan.split("\n") if line.startswith("Inst ")],
                         [PACKAGE], "installing would pull in other packages, which "
                         "tools/setup.sh installs")

    def test_2_installs_what_it_holds(self):
        INSTALLATION.install()
        self.assertEqual(status(PACKAGE), "ii")
        listed = {os.path.normpath(p) for p in run(["dpkg", "-L", PACKAGE]).split("\n") if p}
        listed.discard("/")
        self.assertEqual(listed, INSTALLATION.paths)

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

    def test_3_seaslide_is_framed_on_a_compositor_that_draws_no_frames(self):
        # On weston, as on GNOME, libdecor draws the frame with the plugin the
        # package depends on: without it the window would be bare, and
        # libdecor would say so on stderr. The weston test's own case, on
        # the installed program.
        on_weston = os.path.join(SOURCE, "tests", "e2e", "with-weston.sh")
        runner = os.path.join(SOURCE, "tests", "support", "python_tests.py")
        done = subprocess.run(
            [on_weston, "--", "/usr/bin/python3", "-B", runner, "weston_test.SeaslideFramed"],
            cwd=os.path.join(SOURCE, "tests", "e2e_programs"),
            env=dict(os.environ, SEASLIDE=entry("seaslide")["Exec"]),
            capture_output=True, timeout=120, check=False)
        self.assertEqual(done.returncode, 0, done.stdout.decode(errors="replace")[-3000:] +
                         done.stderr.decode(errors="replace")[-3000:])

    def test_3_manual_pages_and_bmpcheck_are_found(self):
        self.assertEqual(run(["man", "-w", "seablit"]).strip(),
                         "/usr/share/man/man6/seablit.6.gz")
        self.assertEqual(run(["man", "-w", "bmpcheck"]).strip(),
                         "/usr/share/man/man1/bmpcheck.1.gz")
        self.assertTrue(run(["/usr/games/bmpcheck", "/usr/share/seaships/sea.bmp"])
                        .startswith("327 x 245,"))
        for program in ("seablit", "seaslide", "bmpcheck"):
            self.assertRegex(run([f"/usr/games/{program}", "--version"]), rf"^{program} \d")

    def test_3_games_are_where_debian_keeps_games(self):
        games = sorted(p for p in INSTALLATION.paths - INSTALLATION.folders
                       if os.access(p, os.X_OK))
        self.assertEqual(games, ["/usr/games/bmpcheck", "/usr/games/seablit",
                                 "/usr/games/seaslide"])
        fields = run(["dpkg-deb", "--field", INSTALLATION.deb, "Section"]).strip()
        self.assertEqual(fields, "games")

    def test_3_the_packages_own_tests_pass_as_autopkgtest_runs_them(self):
        for test in autopkgtests():
            with self.subTest(test["Tests"]):
                missing = [p for p in test["Depends"] if p != "@" and status(p) != "ii"]
                self.assertEqual(missing, [], "packages the test depends on are not installed")
                with tempfile.TemporaryDirectory(prefix="autopkgtest-") as scratch:
                    environment = {k: v for k, v in os.environ.items()
                                   if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")}
                    done = subprocess.run(
                        [os.path.join(SOURCE, "debian", "tests", test["Tests"])],
                        cwd=SOURCE, env=dict(environment, AUTOPKGTEST_TMP=scratch),
                        capture_output=True, timeout=120, check=False)
                allowed = "allow-stderr" in test["Restrictions"]
                self.assertEqual((done.returncode, "" if allowed else done.stderr.decode()),
                                 (0, ""), done.stdout.decode())

    def test_4_purging_leaves_nothing_behind(self):
        INSTALLATION.purge()
        self.assertIn(status(PACKAGE), ("", "un", "pn"))
        left = sorted(p for p in INSTALLATION.paths - INSTALLATION.existing_before
                      if os.path.lexists(p))
        self.assertEqual(left, [], "files of the package left after purging it")
        gone = sorted(p for p in INSTALLATION.existing_before if not os.path.lexists(p))
        self.assertEqual(gone, [], "folders that were there before are gone")


def main():
    global INSTALLATION
    if os.geteuid() != 0:
        python_tests.skip_run("installing the package needs root")
    (deb,) = glob.glob(os.path.join(os.path.abspath(sys.argv.pop(1)), f"{PACKAGE}_*.deb"))
    INSTALLATION = Installation(deb)
    try:
        INSTALLATION.hold_dpkg_lock()
        INSTALLATION.check_nothing_of_ours_is_here()
        code = python_tests.run(
            unittest.defaultTestLoader.loadTestsFromTestCase(InstalledPackage))
    except Skip as reason:
        python_tests.skip_run(str(reason))
    finally:
        # A failure halfway must not leave what this run installed.
        INSTALLATION.release()
    sys.exit(code)


if __name__ == "__main__":
    main()
